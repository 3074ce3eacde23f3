/*
 * Shows the menu's timed messages and passes its ad requests to the ad caller. A message is an
 * object shown at once and hidden by a named delayed call on the menu. The requested top-banner
 * state is kept in the menu's activeBannerInt, so a later repeatHide can tell whether hiding is
 * still wanted.
 */
#include "menu/MenuNotices.h"

#include <exception>

#include "ads/AdsCallerManager.h"
#include "menu/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace parkline {

using M = MenuManager;

namespace {

// Hidden then shown, so its animation or effect starts over.
void restart(const M::ObjectRef& o) {
    M::show(o, false);
    M::show(o, true);
}

// Ad requests are skipped without ad call points; a failing one is logged
// and never stops the menu.
template <class Fn>
void withAds(Fn fn) {
    auto* ads = AdsCallerManager::Instance();
    if (!ads) return;
    try {
        fn(*ads);
    } catch (const std::exception& e) {
        platform::Log::warning(std::string("MainMenu: ad request failed: ") + e.what());
    }
}

}  // namespace

void MenuNotices::ShowNotification(const std::string& s) {
    // The pending hide must go first, or the older timer would close the new toast early: with
    // toasts at 0 s and 2 s, the second stays until 4.5 s instead of vanishing at 2.5 s.
    if (m_.isInvoking("DisableNotification")) m_.cancelInvoke("DisableNotification");
    restart(m_.NotificationObject);
    M::setText(m_.NotificationText, s);
    for (auto& p : m_.NotificationParticle)
        restart(p);
    m_.invoke("DisableNotification", kToastSeconds, [this] { DisableNotification(); });
    if (auto* a = m_.complete.get()) a->play();
}

void MenuNotices::DisableNotification() {
    M::show(m_.NotificationObject, false);
}

void MenuNotices::noInternet() {
    if (m_.isInvoking("DisableNoInternet")) m_.cancelInvoke("DisableNoInternet");
    M::show(m_.InternetNotAvailable, true);
    m_.invoke("DisableNoInternet", kNoInternetSeconds, [this] { DisableNoInternet(); });
}

void MenuNotices::DisableNoInternet() {
    M::show(m_.InternetNotAvailable, false);
}

void MenuNotices::InternetReachable() {
    m_.internetAvailable = m_.engine().device().online;
}

// The state is stored before the ad call, so it holds even when there is no ad caller or the
// request fails. A value such as 3 is stored too, and then repeatHide does nothing.
void MenuNotices::SetActiveBannerInt(int a) {
    m_.activeBannerInt = a;
    if (a == 1) withAds([](AdsCallerManager& ads) { ads.ShowTopBanner(); });
    if (a == 0 || a == 2) withAds([](AdsCallerManager& ads) { ads.HideTopBanner(); });
}

void MenuNotices::repeatHide() {
    if (m_.activeBannerInt == 0 || m_.activeBannerInt == 2)
        withAds([](AdsCallerManager& ads) { ads.HideTopBanner(); });
}

void MenuNotices::ShowBanner() {
    withAds([](AdsCallerManager& ads) { ads.ShowBottomBanner(); });
}

void MenuNotices::HideBanner() {
    withAds([](AdsCallerManager& ads) { ads.HideBottomBanner(); });
}

void MenuNotices::ShowInterstitail() {
    withAds([](AdsCallerManager& ads) { ads.ShowInterstitial(); });
}

}  // namespace parkline
