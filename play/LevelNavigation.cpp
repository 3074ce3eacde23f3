/*
 * Takes a navigation choice through up to three steps: a part done at once, a wait while the
 * device is online, and a final action that loads a scene or the next level. A table holds the
 * steps per button, and navigate runs them. During the wait the choice sits in the controller's
 * functionNo, which AdBreakPanelOFF reads back. Offline, the final action follows at once. A
 * skipped level stores its unlocks first and then goes through Next.
 */
#include "play/LevelNavigation.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "play/GameplayManager.h"
#include "play/LevelAds.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"

namespace parkline {

namespace keys = state::keys;

// A navigation button: what it does before waiting, how long the wait for the
// ad break is, and what it finally does.
struct LevelNavigation::Entry {
    Nav nav;
    double delay;
    void (LevelNavigation::*before)();
    void (LevelNavigation::*action)();
};

// Rows must stay in the order of Nav, since the value less one is the index: Next is 3 and takes
// row 2. None would give -1, so callers must pass Home to Mode3.
const LevelNavigation::Entry& LevelNavigation::entry(Nav nav) {
    // clang-format off
    static const Entry table[] = {
        {Nav::Home,    0.5, &LevelNavigation::beforeHome,    &LevelNavigation::goHome},
        {Nav::Restart, 1.0, &LevelNavigation::beforeRestart, &LevelNavigation::goRestart},
        {Nav::Next,    1.0, &LevelNavigation::beforeNext,    &LevelNavigation::goNext},
        {Nav::Mode2,   1.0, &LevelNavigation::beforeMode,    &LevelNavigation::goMode2},
        {Nav::Mode3,   1.0, &LevelNavigation::beforeMode,    &LevelNavigation::goMode3},
    };
    // clang-format on
    return table[static_cast<int>(nav) - 1];
}

void LevelNavigation::navigate(Nav nav) {
    const Entry& e = entry(nav);
    // Time must run again first: after a pause the time scale is 0 and the delay below would not
    // elapse.
    gm_.phases_.endPause();
    (this->*e.before)();
    gm_.internetAvailable = gm_.engine().device().online;
    if (!gm_.internetAvailable) {
        (this->*e.action)();
        return;
    }
    gm_.setPhase(LevelPhase::Leaving);
    gm_.functionNo = static_cast<int>(nav);
    // A second choice during the wait replaces the first and restarts the delay, so one action
    // runs.
    gm_.cancelInvoke("AdBreakPanelOFF");
    gm_.invoke("AdBreakPanelOFF", e.delay, [this] { gm_.AdBreakPanelOFF(); });
}

void LevelNavigation::AdBreakPanelOFF() {
    const int pending = gm_.functionNo;
    // Cleared before the action runs, so a second call finds 0 and does nothing.
    gm_.functionNo = 0;
    if (pending >= static_cast<int>(Nav::Home) && pending <= static_cast<int>(Nav::Mode3))
        (this->*entry(static_cast<Nav>(pending)).action)();
}

void LevelNavigation::beforeHome() {
    keys::ShowAd.write(gm_.engine().prefs(), 1);
}

void LevelNavigation::beforeRestart() {
    keys::ShowAd.write(gm_.engine().prefs(), 1);
    gm_.SetActiveBannerInt(0);
}

void LevelNavigation::beforeNext() {
    auto& prefs = gm_.engine().prefs();
    keys::ShowAd.write(prefs, 1);
    gm_.show(gm_.LoadingPanel, true);
    gm_.sendEvent(gm_.rules().analyticsPrefix, "_next");
    // Stored before the wait; the controller's currentLevel keeps its old value here.
    keys::CurrentLevel.write(prefs, gm_.currentLevel + 1);
}

void LevelNavigation::beforeMode() {
    gm_.SetActiveBannerInt(0);
}

void LevelNavigation::leaveWithLoadingPicture() {
    gm_.show(gm_.LoadingPanel, true);
    gm_.setloadingScene();
}

void LevelNavigation::goHome() {
    gm_.SetActiveBannerInt(0);
    leaveWithLoadingPicture();
    gm_.setPhase(LevelPhase::Leaving);
    gm_.engine().loadScene("MainMenu");
}

void LevelNavigation::goRestart() {
    gm_.sendEvent(gm_.rules().analyticsPrefix, "_restart");
    leaveWithLoadingPicture();
    reloadScene();
}

void LevelNavigation::goNext() {
    leaveWithLoadingPicture();
    gm_.loadNextLevel();
}

// A mode change starts at level 1. Stored modes count from 0, so Mode2 stores 1 and Mode3 stores
// 2. Both keys must be written before the reload, since the level start reads them.
void LevelNavigation::goMode(int mode) {
    auto& prefs = gm_.engine().prefs();
    keys::Mode.write(prefs, mode);
    keys::CurrentLevel.write(prefs, 1);
    leaveWithLoadingPicture();
    reloadScene();
}

void LevelNavigation::goMode2() {
    goMode(1);
}

void LevelNavigation::goMode3() {
    goMode(2);
}

void LevelNavigation::reloadScene() {
    gm_.setPhase(LevelPhase::Leaving);
    platform::Engine& e = gm_.engine();
    e.loadScene(e.activeScene());
}

void LevelNavigation::Next() {
    if (!gm_.levelData(gm_.Mode, gm_.currentLevel + 1)) {
        // The last level of the mode: there is no next one to read.
        platform::Log::info("GameScene: level " + std::to_string(gm_.currentLevel) +
                            " is the last of mode " + std::to_string(gm_.Mode) + "; going home");
        gm_.sendEvent(gm_.rules().analyticsPrefix, "_next");
        navigate(Nav::Home);
        return;
    }
    navigate(Nav::Next);
}

void LevelNavigation::SkipLevel() {
    LevelAds::askForSkip();
    if (platform::GameObject* b = gm_.SkipButton.get())
        if (auto* button = b->getComponent<platform::Button>()) button->interactable = false;
}

void LevelNavigation::LevelSkipped() {
    auto& prefs = gm_.engine().prefs();
    gm_.SetActiveBannerInt(0);
    gm_.sendEvent(gm_.rules().analyticsPrefix, "_skipped");
    const std::string vip = state::ModeKeys::open(2);
    // Opening the key here, without a panel, also means CheckToOpenMode finds it at 1 and skips
    // its own VIP branch.
    if (gm_.Mode == 0 && gm_.currentLevel == kSkipOpensVipLevel && prefs.getInt(vip) == 0)
        prefs.setInt(vip, 1);
    gm_.UnlockNextLevel();
    gm_.CheckToOpenMode();
    gm_.Next();
}

}  // namespace parkline
