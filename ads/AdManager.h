// The one scene-surviving object that talks to the advertising service:
// initialises it, keeps one interstitial and one rewarded advertisement
// requested, paces interstitials on game time and turns an earned reward into
// OnRewardAdReward, 0.5 s of game time after the service reports it. It
// decides nothing about rewards; the scenes reach it through AdsCallerManager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Component.h"

namespace parkline {

class AdManager : public platform::Component {
public:
    AdManager();
    std::string_view className() const override { return "AdManager"; }

    // The live manager: the first one created; later copies destroy themselves.
    static AdManager* Instance();

    // Raised once per earned reward, listeners in order, from the frame loop.
    std::vector<std::function<void()>> OnRewardAdReward;
    std::string buildType;  // "test" or "release", last sent to the service
    bool testBuild = false;
    float adTime = 0;  // game seconds after an interstitial closes before the next
    float adTimer = 0;
    bool isAdshow = true;  // an interstitial may be shown

    void InitAds();
    void ServerInitialized();
    void ShowInterstitial();
    void LoadInterstitial();
    void ShowRewardedAd();
    void LoadRewardedAd();
    bool IsRewardedLoaded();
    bool isRewardAdLoaded();
    void ShowBanner();
    void ShowBannerBottom();
    void bannerCalling();
    void HideBanner();

    // Creation: InitAds(), then the first manager stays and the rest go.
    void awake() override;
    // The interstitial gate, on scaled frame time.
    void update() override;

private:
    platform::AdService* service() const;
    bool initialised() const;
    void initResult(int state);
    void load(platform::AdKind kind);
    platform::Routine deliverReward();
};

}  // namespace parkline
