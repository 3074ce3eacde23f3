// The garage as far as the menu needs it now: the showroom vehicle shown at
// start, the panel a picked level passes through (its start button starts
// the level), the way back, the camera views, and the rewarded-ad payouts
// the menu hands out.
#pragma once

namespace parkline {

class MenuManager;

class MenuGarage {
public:
    static constexpr int kRewardCoins = 500;
    // `RewardStatus` of the coin reward.
    static constexpr int kCoinReward = 2;

    explicit MenuGarage(MenuManager& menu) : m_(menu) {}

    // Shows the stored vehicle; a stored index outside the showroom shows
    // the nearest one and is left as stored.
    void checkVehicle();
    void opengarage();
    void menuToGarage();
    void GarageBackBtn();
    void changeCamAnimation(int no);
    void changeHeight(float h);
    void changeDistance(float d);
    // Hands out a reward recorded by the ad call points ("RewardWatch" 1).
    void CheckRewardAd();
    void GivesCoins(int n);

private:
    MenuManager& m_;
};

}  // namespace parkline
