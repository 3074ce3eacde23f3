/*
 * Moves a level to its result. Check advances the controller's parkingcounter one bay per
 * successful stop and hands the last one to MissionComplete, which pays, stores unlocks and
 * schedules the complete panel; failed freezes the car and schedules the fail panel. The results
 * show in the phase and MissionCompleted, which Check and MissionComplete test first so that a
 * finished level is not paid or advanced again. While the complete panel is awaited, orbit turns
 * and pulls in the camera.
 */
#include "play/LevelOutcome.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "play/LevelAds.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"
#include "state/Progress.h"
#include "world/ParkingArea.h"

namespace parkline {

namespace keys = state::keys;
using platform::GameObject;

void LevelOutcome::Check() {
    GameplayManager& g = gm_;
    LevelScript* level = g.runningLevel.get();
    if (!level || g.MissionCompleted || g.phase() == LevelPhase::Failed) return;
    // A reference, so the increment below changes the controller's own counter. With three bays it
    // goes 0, 1, 2; the stop at 2 gives 2 + 1 >= 3 and completes the level.
    int& bay = g.parkingcounter;
    if (bay < 0 || bay >= static_cast<int>(level->parkingArea.size())) return;
    if (GameObject* o = level->parkingArea[static_cast<size_t>(bay)].get())
        if (auto* area = o->getComponent<ParkingArea>()) area->parkedSucessfully();
    if (bay + 1 >= g.totalParkingAreas) {
        g.MissionComplete();
        return;
    }
    ++bay;
    if (GameObject* next = level->parkingArea[static_cast<size_t>(bay)].get()) {
        next->setActive(true);
        if (auto* area = next->getComponent<ParkingArea>()) area->set();
    }
    g.show(g.ParkTutBtn, false);
    g.show(g.BrakeTutBtn, false);
    g.play(g.parked);
}

// The reward replaces the level's coins and is added to the stored total; running this twice would
// pay twice, which the check at the top of MissionComplete prevents.
void LevelOutcome::payReward() {
    GameplayManager& g = gm_;
    auto& prefs = g.engine().prefs();
    g.coins = GameplayManager::kRewardBase + GameplayManager::kRewardPerCoin * g.extra_coins;
    g.setText(g.Coins, std::to_string(g.coins));
    const int total = keys::TotalCoins.read(prefs) + g.coins;
    keys::TotalCoins.write(prefs, total);
    g.setText(g.totalcoins, std::to_string(total));
}

void LevelOutcome::MissionComplete() {
    GameplayManager& g = gm_;
    // A level has one result: a failed or completed level stays so.
    if (g.MissionCompleted || g.phase() == LevelPhase::Failed) {
        platform::Log::warning("GameScene: level " + std::to_string(g.currentLevel) +
                               " was already " + (g.MissionCompleted ? "completed" : "failed"));
        return;
    }
    payReward();
    g.MissionCompleted = true;
    g.setPhase(LevelPhase::Completed);
    for (auto& p : g.CompleteParticle)
        g.show(p, true);
    g.NoDetection();
    g.HideObjects();
    g.setMusicVolume(GameplayManager::kPausedMusicVolume);
    g.play(g.complete);
    g.setVehicleKinematic(true);
    // The last level has nothing to unlock, so its Next button is hidden instead. Unlocking comes
    // before CheckToOpenMode, which recounts the stored progress.
    if (state::ModeKeys::hasUnlockKey(g.Mode)) {
        if (g.isLastLevel())
            g.show(g.NextBTN, false);
        else
            g.UnlockNextLevel();
    }
    auto& prefs = g.engine().prefs();
    if (g.Mode == 0 && g.currentLevel <= 3 && keys::TutFirstTime.read(prefs) == 0) {
        keys::TutFirstTime.write(prefs, 1);
        g.show(g.tut, true);
    }
    g.CheckToOpenMode();
    LevelAds::bottomBanner(true);
    g.invoke("Complete", GameplayManager::kCompletePanelDelay, [this] { gm_.Complete(); });
    g.sendEvent(g.rules().analyticsPrefix, "_clear");
}

void LevelOutcome::Complete() {
    gm_.show(gm_.MissionCompletePanel, true);
    gm_.started = false;
}

void LevelOutcome::UnlockNextLevel() {
    state::Progress::unlockAfter(gm_.engine().prefs(), gm_.Mode, gm_.currentLevel);
}

void LevelOutcome::CheckToOpenMode() {
    auto& prefs = gm_.engine().prefs();
    const int total = state::Progress::recountCompleted(prefs);
    const std::string hard = state::ModeKeys::open(1);
    const std::string vip = state::ModeKeys::open(2);
    // Totals are matched exactly, so a mode opens on the check that finds its number, and the key
    // test keeps it from being opened again. Opening VIP also shows a panel; opening hard does
    // not.
    if (total == kTotalOpensHard && prefs.getInt(hard) == 0) {
        prefs.setInt(hard, 1);
    } else if (total == kTotalOpensVip && prefs.getInt(vip) == 0) {
        prefs.setInt(vip, 1);
        gm_.show(gm_.Mode3Unlocked, true);
    }
}

void LevelOutcome::failed() {
    GameplayManager& g = gm_;
    g.sendEvent(g.rules().failPrefix, "_fail");
    // From here on Check and MissionComplete return early, so a stop during the panel delay cannot
    // win the level.
    g.setPhase(LevelPhase::Failed);
    g.SetActiveBannerInt(1);
    g.HideObjects();
    g.setVehicleKinematic(true);
    g.invoke("MissionFail", GameplayManager::kFailPanelDelay, [this] { gm_.MissionFail(); });
    if (keys::Sound.read(g.engine().prefs()) == 0) g.play(g.fail);
    g.setMusicVolume(GameplayManager::kPausedMusicVolume);
}

void LevelOutcome::MissionFail() {
    gm_.show(gm_.MissionFailPanel, true);
    // A skip leads to the next level, which the last level does not have.
    if (gm_.isLastLevel()) gm_.show(gm_.SkipButton, false);
}

void LevelOutcome::orbit(double dt) {
    if (auto* p = gm_.player.get())
        if (GameObject* anchor = p->camTarget.get()) {
            const glm::quat turn = glm::angleAxis(
                glm::radians(kOrbitDegreesPerSecond * static_cast<float>(dt)), glm::vec3(0, 1, 0));
            anchor->setRotation(turn * anchor->rotation());
        }
    if (auto* cam = gm_.camscript.get()) {
        const float shrink = kOrbitShrinkPerSecond * static_cast<float>(dt);
        // The limit is tested before the step, so the value can end just below it: at dt 0.02 a
        // step is 0.03, and a distance of 3.0 still goes to 2.97.
        if (cam->distance >= kOrbitMinDistance) cam->distance -= shrink;
        if (cam->height >= kOrbitMinHeight) cam->height -= shrink;
    }
}

}  // namespace parkline
