// The gameplay scene's side of the advertising hand-shakes: the interstitial
// a scene asks for with "ShowAd", the bottom banner, the rewarded skip and the
// every-fifth-frame poll of "RewardWatch". Each call is skipped when the run
// has no ad call points.
#pragma once

#include <cstdint>

namespace platform {
class PrefStore;
}

namespace parkline {

class LevelAds {
public:
    static constexpr int kRewardCheckFrames = 5;

    // Level start: asks for the interstitial when "ShowAd" is 1 and clears it.
    static void interstitialIfAsked(platform::PrefStore& prefs);
    static void bottomBanner(bool shown);
    // The skip button's rewarded advertisement.
    static void askForSkip();
    // True once per recorded reward, on a frame whose number is a multiple of
    // five; "RewardWatch" is back at 0 before the caller grants it.
    static bool rewardPaid(platform::PrefStore& prefs, uint64_t frame);
    // An ad break or an advertisement hides the scene from the player.
    static bool screenCovered();
};

}  // namespace parkline
