// The menu's messages and banners: the toast, the no-internet notice, the
// reachability test and the requested top-banner state with its
// every-fifth-frame repeat.
#pragma once

#include <string>

namespace parkline {

class MenuManager;

class MenuNotices {
public:
    static constexpr double kToastSeconds = 2.5;
    static constexpr double kNoInternetSeconds = 2.0;

    explicit MenuNotices(MenuManager& menu) : m_(menu) {}

    // A new toast replaces a shown one and restarts its time.
    void ShowNotification(const std::string& s);
    void DisableNotification();
    void noInternet();
    void DisableNoInternet();
    void InternetReachable();

    // 1 shows the top banner; 0 and 2 hide it; other values do nothing.
    void SetActiveBannerInt(int a);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitail();
    // The hide request repeated while the banner should stay hidden.
    void repeatHide();

private:
    MenuManager& m_;
};

}  // namespace parkline
