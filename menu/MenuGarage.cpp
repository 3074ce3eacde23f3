/*
 * Drives the garage: browsing vehicles, buying them with coins or by watching ads, and paying out
 * rewards. m_.currentvehicle is the vehicle on show, and Checkvehicles() sets the buttons to match
 * it after each change of vehicle or ownership. Rewards take two routes: a vehicle offer is marked
 * on the ads manager, while coins and shop options are marked in the menu's RewardStatus, which
 * CheckRewardAd() reads.
 */
#include "menu/MenuGarage.h"

#include <algorithm>

#include "ads/AdsCallerManager.h"
#include "menu/CustomizationShop.h"
#include "menu/MenuManager.h"
#include "menu/ModeLevelSelection.h"
#include "platform/anim/AnimController.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "state/Keys.h"
#include "state/VehicleKeys.h"

namespace parkline {

namespace keys = state::keys;
using M = MenuManager;
using state::VehicleKeys;

int MenuGarage::vehicleCount() const {
    return static_cast<int>(m_.vehicles.size());
}

// An index outside the list reads as 0, so a list shorter than the vehicles causes no bad access.
int MenuGarage::at(const std::vector<int>& list, int n) {
    return n >= 0 && n < int(list.size()) ? list[size_t(n)] : 0;
}

void MenuGarage::checkVehicle() {
    const int stored = keys::CurrentVehicle.read(m_.engine().prefs());
    const int last = vehicleCount() - 1;
    // Keeps a stored number within the list: 9 with five vehicles becomes 4. With no vehicles it
    // is 0 and nothing is shown.
    m_.currentvehicle = last < 0 ? 0 : std::clamp(stored, 0, last);
    for (auto& v : m_.vehicles)
        M::show(v, false);
    if (last >= 0) M::show(m_.vehicles[size_t(m_.currentvehicle)], true);
}

void MenuGarage::Checkvehicles() {
    const int n = m_.currentvehicle;
    M::show(m_.right, n < vehicleCount() - 1);
    M::show(m_.Left, n > 0);
    auto& prefs = m_.engine().prefs();
    // Vehicle 0 counts as owned whatever the prefs say, so there is always one to drive.
    const int owned = n == 0 ? 1 : prefs.getInt(VehicleKeys::owned(n));
    if (owned == 1) {
        M::show(m_.unlockBtn, false);
        // The same place in the garage offers "select" when entered from the menu and "start
        // level" otherwise.
        M::show(m_.selectBtn, m_.fromMenu);
        M::show(m_.StartLevelBtn, !m_.fromMenu);
        M::show(m_.ModifyBtn, true);
    } else if (owned == 0) {
        M::setText(m_.buyCarWithAd, "Watch Ad (" +
                                        std::to_string(prefs.getInt(VehicleKeys::adsWatched(n))) +
                                        "/" + std::to_string(at(m_.adsRequired, n)) + ")");
        M::setText(m_.VehiclePriceInfo, std::to_string(at(m_.VehiclePrice, n)));
        M::show(m_.unlockBtn, true);
        M::show(m_.selectBtn, false);
        M::show(m_.StartLevelBtn, false);
        M::show(m_.ModifyBtn, false);
    }
}

// Steps past either end are ignored, with no wrapping round. Browsing changes the vehicle on show
// but not the stored one, which SelectVehicle() or a purchase writes.
void MenuGarage::browse(int step) {
    const int n = m_.currentvehicle, to = n + step;
    if (to < 0 || to >= vehicleCount()) return;
    M::show(m_.vehicles[size_t(n)], false);
    M::show(m_.vehicles[size_t(to)], true);
    m_.currentvehicle = to;
    Checkvehicles();
    M::show(step > 0 ? m_.Left : m_.right, true);
}

void MenuGarage::Next() {
    browse(1);
}

void MenuGarage::Previous() {
    browse(-1);
}

void MenuGarage::SelectVehicle() {
    keys::CurrentVehicle.write(m_.engine().prefs(), m_.currentvehicle);
}

void MenuGarage::PurchaseVehicle() {
    auto& prefs = m_.engine().prefs();
    const int n = m_.currentvehicle, price = at(m_.VehiclePrice, n);
    const int coins = keys::TotalCoins.read(prefs);
    if (coins < price) return M::show(m_.NotEnoughCoins, true);
    // Ownership is written before Checkvehicles(), which reads it back to swap the unlock button
    // for the others. A price equal to the coins held is accepted.
    prefs.setInt(VehicleKeys::owned(n), 1);
    keys::CurrentVehicle.write(prefs, n);
    Checkvehicles();
    keys::TotalCoins.write(prefs, coins - price);
    m_.UpdateCoins();
    m_.ShowNotification("Vehile Purchased Sucessfully");
}

void MenuGarage::WatchVideoUnlocksCar() {
    if (auto* ads = AdsCallerManager::Instance()) ads->rewardStatus = kVehicleOffer;
    ShowRewardedVideo();
}

void MenuGarage::WatchVideoCoins() {
    m_.InternetReachable();
    if (!m_.internetAvailable) return m_.noInternet();
    // Drops a request still waiting, so that pressing the button repeatedly within the delay leads
    // to one ad.
    m_.cancelInvoke("WatchVideoFunction");
    m_.invoke("WatchVideoFunction", kCoinOfferDelay, [this] { WatchVideoFunction(); });
}

void MenuGarage::WatchVideoFunction() {
    m_.RewardStatus = kCoinReward;
    askPlainReward(m_);
}

// Clears the vehicle offer that WatchVideoUnlocksCar() may have left on the ads manager, so that
// an ad for coins or a shop option is not taken for one. Callers set RewardStatus first.
void MenuGarage::askPlainReward(MenuManager& menu) {
    if (auto* ads = AdsCallerManager::Instance()) ads->rewardStatus = 0;
    menu.ShowRewardedVideo();
}

void MenuGarage::ShowRewardedVideo() {
    auto* ads = AdsCallerManager::Instance();
    if (!ads) return;
    try {
        ads->RewardedAdShowMultiple();
    } catch (const std::exception& e) {
        platform::Log::warning(std::string("MainMenu: rewarded request failed: ") + e.what());
    }
}

// Counts one watched ad towards the vehicle on show. With 3 needed, the first two raise the
// counter to 1 and 2, and the third grants the vehicle and leaves the counter at 2.
void MenuGarage::GiveCarByAd() {
    auto& prefs = m_.engine().prefs();
    const int n = m_.currentvehicle, watched = prefs.getInt(VehicleKeys::adsWatched(n));
    const int needed = at(m_.adsRequired, n);
    if (needed == watched + 1) {
        prefs.setInt(VehicleKeys::owned(n), 1);
        keys::CurrentVehicle.write(prefs, n);
        Checkvehicles();
        m_.ShowNotification("Vehile Purchased Sucessfully");
    } else {
        prefs.setInt(VehicleKeys::adsWatched(n), watched + 1);
        M::setText(m_.buyCarWithAd,
                   "Watch Ad (" + std::to_string(watched + 1) + "/" + std::to_string(needed) + ")");
    }
    // Replaces a coin or shop kind left from an earlier offer, which CheckRewardAd() would
    // otherwise pay out as well.
    m_.RewardStatus = kVehicleGranted;
}

void MenuGarage::opengarage() {
    Checkvehicles();
    M::show(m_.GaragePanel, true);
    changeCamAnimation(0);
    M::show(m_.SelectVehicleBtn, false);
    M::show(m_.StartLevelBtn, true);
}

void MenuGarage::menuToGarage() {
    m_.fromMenu = true;
}

// Goes back to where the garage was entered from: the main menu, or the current mode's level list
// if it has one. The flag is cleared so that the next visit starts afresh.
void MenuGarage::GarageBackBtn() {
    M::show(m_.GaragePanel, false);
    if (m_.fromMenu) {
        M::show(m_.menupanel, true);
        m_.fromMenu = false;
        return;
    }
    if (const ModeLevelSelection::Row* r = ModeLevelSelection::row(m_.mode); r && r->levelList)
        M::show(m_.*r->levelList, true);
}

void MenuGarage::changeCamAnimation(int no) {
    if (auto* a = m_.cameraAnimation.get()) {
        // Enabled before the view number is set, as the animator may be switched off until the
        // first change.
        a->setEnabled(true);
        a->setInt("no", no);
    }
}

void MenuGarage::changeHeight(float h) {
    if (auto* c = m_.camScript.get()) c->height = h;
}

void MenuGarage::changeDistance(float d) {
    if (auto* c = m_.camScript.get()) c->distance = d;
}

// Coins, one of the shop's families by its reward kind, or nothing (a
// vehicle the ad call points granted already, or no offer).
void MenuGarage::CheckRewardAd() {
    keys::RewardWatch.write(m_.engine().prefs(), 0);
    // Coins are settled here; other kinds go to the shop, which ignores numbers that belong to
    // none of its families.
    if (m_.RewardStatus == kCoinReward) return GivesCoins(kRewardCoins);
    m_.shop().grantReward(m_.RewardStatus);
}

void MenuGarage::GivesCoins(int n) {
    auto& prefs = m_.engine().prefs();
    keys::TotalCoins.write(prefs, keys::TotalCoins.read(prefs) + n);
    m_.UpdateCoins();
    m_.ShowNotification(std::to_string(n) + " coins added sucessfully..");
}

}  // namespace parkline
