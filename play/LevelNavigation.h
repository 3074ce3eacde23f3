// Leaving a level by its buttons: Restart, Next, Home and the two mode
// changes, each with what it does at once, how long it waits for the ad
// break when the device is online, and what it finally does; and the level
// skip paid by a rewarded advertisement. Owned by the gameplay controller,
// whose button operations forward here.
#pragma once

namespace parkline {

class GameplayManager;

class LevelNavigation {
public:
    // The pending action as kept in functionNo (0: none).
    enum class Nav { None = 0, Home = 1, Restart = 2, Next = 3, Mode2 = 4, Mode3 = 5 };
    // Mode 0's level whose skip opens the VIP mode whatever the total.
    static constexpr int kSkipOpensVipLevel = 20;

    explicit LevelNavigation(GameplayManager& gm) : gm_(gm) {}

    void navigate(Nav nav);
    // Next, or Home after the last level of the mode.
    void Next();
    void SkipLevel();
    void LevelSkipped();
    // The ad break is over: runs the pending action.
    void AdBreakPanelOFF();

private:
    struct Entry;
    static const Entry& entry(Nav nav);
    void beforeHome();
    void beforeRestart();
    void beforeNext();
    void beforeMode();
    void goHome();
    void goRestart();
    void goNext();
    void goMode(int mode);
    void goMode2();
    void goMode3();
    void leaveWithLoadingPicture();
    void reloadScene();

    GameplayManager& gm_;
};

}  // namespace parkline
