#include "menu/MenuGarage.h"

#include <algorithm>

#include "menu/MenuManager.h"
#include "menu/ModeLevelSelection.h"
#include "platform/anim/AnimController.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "state/Keys.h"

namespace parkline {

namespace keys = state::keys;
using M = MenuManager;

void MenuGarage::checkVehicle() {
    const int stored = keys::CurrentVehicle.read(m_.engine().prefs());
    const int last = static_cast<int>(m_.vehicles.size()) - 1;
    m_.currentvehicle = last < 0 ? 0 : std::clamp(stored, 0, last);
    for (auto& v : m_.vehicles)
        M::show(v, false);
    if (last >= 0) M::show(m_.vehicles[size_t(m_.currentvehicle)], true);
}

void MenuGarage::opengarage() {
    M::show(m_.GaragePanel, true);
    changeCamAnimation(0);
    M::show(m_.SelectVehicleBtn, false);
    M::show(m_.StartLevelBtn, true);
}

void MenuGarage::menuToGarage() {
    m_.fromMenu = true;
}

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

// The shop's option rewards (kinds 3 to 9) arrive with the shop; 10 marks a
// vehicle already granted by the ad call points.
void MenuGarage::CheckRewardAd() {
    keys::RewardWatch.write(m_.engine().prefs(), 0);
    if (m_.RewardStatus == kCoinReward) GivesCoins(kRewardCoins);
}

void MenuGarage::GivesCoins(int n) {
    auto& prefs = m_.engine().prefs();
    keys::TotalCoins.write(prefs, keys::TotalCoins.read(prefs) + n);
    m_.UpdateCoins();
    m_.ShowNotification(std::to_string(n) + " coins added sucessfully..");
}

}  // namespace parkline
