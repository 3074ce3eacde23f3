/*
 * Connects level flow to the ad manager, partly through two stored one-shot flags; without a
 * manager no ad is shown and the screen counts as uncovered.
 */
#include "play/LevelAds.h"

#include "ads/AdsCallerManager.h"
#include "state/Keys.h"

namespace parkline {

namespace keys = state::keys;

void LevelAds::interstitialIfAsked(platform::PrefStore& prefs) {
    if (keys::ShowAd.read(prefs) != 1) return;
    if (auto* ads = AdsCallerManager::Instance()) ads->ShowInterstitial();
    // Cleared even when there is no manager, so the request does not linger.
    keys::ShowAd.write(prefs, 0);
}

void LevelAds::bottomBanner(bool shown) {
    auto* ads = AdsCallerManager::Instance();
    if (!ads) return;
    if (shown)
        ads->ShowBottomBanner();
    else
        ads->HideBottomBanner();
}

void LevelAds::askForSkip() {
    if (auto* ads = AdsCallerManager::Instance()) ads->RewardedAdShowMultiple();
}

bool LevelAds::rewardPaid(platform::PrefStore& prefs, uint64_t frame) {
    // The preference is read only on frames divisible by kRewardCheckFrames; clearing it makes one
    // reward return true once.
    if (frame % kRewardCheckFrames != 0 || keys::RewardWatch.read(prefs) != 1) return false;
    keys::RewardWatch.write(prefs, 0);
    return true;
}

bool LevelAds::screenCovered() {
    const auto* ads = AdsCallerManager::Instance();
    return ads && ads->coversScreen();
}

}  // namespace parkline
