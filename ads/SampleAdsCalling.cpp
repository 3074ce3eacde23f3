/*
 * Passes ad calls on to the live AdManager and links the rewarded path back to AdsCallerManager.
 * giveReward() installs the listener first and then starts the routine that shows the ad, so the
 * listener is in place before a reward can arrive.
 */
#include "ads/SampleAdsCalling.h"

#include "ads/AdManager.h"
#include "ads/AdsCallerManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace parkline {

SampleAdsCalling::SampleAdsCalling() {
    bindOperations<SampleAdsCalling>({
        {"callInterAD", &SampleAdsCalling::callInterAD},
        {"showBanner", &SampleAdsCalling::showBanner},
        {"hideBanner", &SampleAdsCalling::hideBanner},
        {"giveReward", &SampleAdsCalling::giveReward},
    });
}

void SampleAdsCalling::callInterAD() {
    if (AdManager* m = AdManager::Instance()) m->ShowInterstitial();
}

void SampleAdsCalling::showBanner() {
    if (AdManager* m = AdManager::Instance()) m->ShowBannerBottom();
}

void SampleAdsCalling::hideBanner() {
    if (AdManager* m = AdManager::Instance()) m->HideBanner();
}

void SampleAdsCalling::giveReward() {
    AdManager* m = AdManager::Instance();
    if (!m) return;
    // Clearing first keeps repeated requests from stacking listeners, which would record one
    // earned reward several times.
    m->OnRewardAdReward.clear();
    m->OnRewardAdReward.push_back([] {
        // The manager is looked up when the reward arrives, so no pointer is held while the ad
        // runs.
        if (AdsCallerManager* a = AdsCallerManager::Instance()) a->GiveReward();
    });
    startRoutine(callRewardedAD());
}

platform::Routine SampleAdsCalling::callRewardedAD() {
    // AdManager delays the reward in game seconds, so at time scale 0 that wait would not end.
    engine().clock().setTimeScale(1);  // a paused game is unpaused for the advertisement
    AdManager* m = AdManager::Instance();
    if (!m) co_return;
    platform::Log::info(std::string("Rewarded Status:") +
                        (m->IsRewardedLoaded() ? "True" : "False"));
    if (m->IsRewardedLoaded()) {
        m->ShowRewardedAd();
        co_return;
    }
    co_await platform::waitSeconds(kNothingReadyWait);
}

}  // namespace parkline
