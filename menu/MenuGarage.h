// The garage: browsing the showroom vehicles, choosing one, unlocking locked
// ones with coins or rewarded advertisements, the camera views, and the
// menu's rewarded-advertisement bookkeeping (coin reward and the dispatch of
// a recorded reward to the offer that asked for it).
#pragma once

#include <vector>

namespace parkline {

class MenuManager;

class MenuGarage {
public:
    static constexpr int kRewardCoins = 500;
    static constexpr double kCoinOfferDelay = 1.0;
    // `RewardStatus` of the coin reward, and of a vehicle the ad call points
    // granted already (its reward hands out nothing more).
    static constexpr int kCoinReward = 2;
    static constexpr int kVehicleGranted = 10;
    // The ad call points' reward kind of a vehicle offer.
    static constexpr int kVehicleOffer = 1;

    explicit MenuGarage(MenuManager& menu) : m_(menu) {}

    // Shows the stored vehicle; a stored index outside the showroom shows
    // the nearest one and is left as stored.
    void checkVehicle();
    void Checkvehicles();
    void Next();
    void Previous();
    void SelectVehicle();
    void PurchaseVehicle();
    void WatchVideoUnlocksCar();
    void WatchVideoCoins();
    void WatchVideoFunction();
    void ShowRewardedVideo();
    void GiveCarByAd();
    void opengarage();
    void menuToGarage();
    void GarageBackBtn();
    void changeCamAnimation(int no);
    void changeHeight(float h);
    void changeDistance(float d);
    // Hands out a reward recorded by the ad call points ("RewardWatch" 1).
    void CheckRewardAd();
    void GivesCoins(int n);

    // A rewarded advertisement for anything but a vehicle: the ad call
    // points' kind is set back to a plain reward first, so a vehicle offer
    // that never paid cannot take this reward.
    static void askPlainReward(MenuManager& menu);

private:
    int vehicleCount() const;
    // The price or advertisement count of vehicle n (0 beyond the list).
    static int at(const std::vector<int>& list, int n);
    void browse(int step);

    MenuManager& m_;
};

}  // namespace parkline
