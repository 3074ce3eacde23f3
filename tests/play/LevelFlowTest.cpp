/*
 * Plays whole levels of the small gameplay scene and checks the manager's phases, panels, stored
 * values and timing from loading to leaving. A test constructs a PlayScene, adjusts stored values
 * or the online flag, starts the scene, and usually runs frames until the fly-in has ended. It
 * then acts through synthetic contacts or by calling the manager's button handlers directly, and
 * steps the clock to see delayed effects arrive. Settings the level start reads have to be made
 * before the scene is started, and a scene reload replaces the manager, so `gm` is read afresh
 * after one.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using parkline::LevelPhase;

namespace {
// The levels are identical apart from their place in the list, so a test that tells them apart
// does so by number or stored progress, not by content.
std::vector<ScriptableLevel> parkingLevels(int n, int bays = 1, int cones = 0) {
    std::vector<ScriptableLevel> out;
    for (int i = 0; i < n; ++i)
        out.push_back(parkingLevel(bays, cones));
    return out;
}
// Counts each entry's own active flag and ignores its parents; a true flag adds 1. With the
// fixture's eight entries the result runs from 0 to 8.
int shownHud(PlayScene& s) {
    int n = 0;
    for (auto& o : s.gm->objects)
        n += o.get()->activeSelf();
    return n;
}
}  // namespace

TEST(LevelFlow, LoadingFlyInThenRunningWithTheHud) {
    PlayScene s({parkingLevels(2)});
    s.startScene();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Loading);
    EXPECT_TRUE(s.shown("LoadingPanel"));
    EXPECT_TRUE(s.shown("Blackscreen"));
    EXPECT_EQ(shownHud(s), 0);
    EXPECT_EQ(s.gm->crash, 8);  // mode 0, levels 1 to 4
    EXPECT_EQ(s.text("HitsText"), "8");
    EXPECT_FALSE(s.player().engineSoundOn());
    // Just past the two-second mark: the loading panel has gone and the engine sound is on, yet
    // the phase is still Loading. The next second, to 3.05 s in all, carries it into the fly-in.
    s.seconds(2.05);
    EXPECT_FALSE(s.shown("LoadingPanel"));
    EXPECT_TRUE(s.player().engineSoundOn());
    EXPECT_EQ(s.gm->phase(), LevelPhase::Loading);
    s.seconds(1.0);
    EXPECT_EQ(s.gm->phase(), LevelPhase::FlyIn);
    EXPECT_EQ(s.text("checkpointText"), "Lets Go..");
    EXPECT_EQ(shownHud(s), 0);
    s.untilRunning();
    // 21.0 / 15.0 is 1.4, so running is expected at about 3.9 s of clock time. The tolerance of
    // 0.1 s is six frames of 1/60 s.
    EXPECT_NEAR(s.t.engine.clock().time(), 2.5 + 21.0 / 15.0, 0.1);
    EXPECT_TRUE(s.gm->gamestarts);
    EXPECT_EQ(shownHud(s), 8);
    EXPECT_FALSE(s.shown("Blackscreen"));
}

TEST(LevelFlow, HudEntriesShownByMode) {
    struct Case {
        int mode;
        std::vector<bool> shown;  // entries 0..7; 6 and 7 (the last) vary
    };
    // Mode 3 has no row because this scene refuses to play it, as the last test here shows.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1, 1, 1}}, {1, {1, 1, 1, 1, 1, 1, 1, 0}}, {2, {1, 1, 1, 1, 1, 1, 1, 1}},
        {4, {1, 1, 1, 1, 1, 1, 1, 0}}, {5, {1, 1, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // Six modes, so that index 5 exists; every mode gets the same level and differences in the
        // HUD can come from the mode alone.
        std::vector<std::vector<ScriptableLevel>> modes(6, parkingLevels(1));
        PlayScene s(modes, k.mode);
        s.startScene();
        s.untilRunning();
        ASSERT_EQ(s.gm->phase(), LevelPhase::Running);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(s.gm->objects[i].get()->activeSelf(), k.shown[i]) << i;
        // Compares two truths: the greeting must be there in modes 0, 1, 2 and 4 and must be
        // absent in mode 5.
        EXPECT_EQ(s.text("checkpointText") == "Lets Go..", k.mode != 5);
    }
}

TEST(LevelFlow, ThreeBaysNeedThreeStopsInOrder) {
    PlayScene s({parkingLevels(1, 3)});
    s.startScene();
    s.untilRunning();
    auto& bays = s.running->parkingArea;
    ASSERT_EQ(bays.size(), 3u);
    EXPECT_EQ(s.gm->totalParkingAreas, 3);
    for (int stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        // Bays are revealed one at a time and earlier ones stay visible. At stop 1, bays 0 and 1
        // are active and bay 2 is hidden.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(bays[b].get()->activeSelf(), b <= stop);
        EXPECT_FALSE(s.gm->MissionCompleted);
        s.stayInBay(stop);
        s.stayInBay(stop);  // the inner area is hidden now: counts once
        // Gives 1, 2, 2 over the three stops: the last stop completes the mission instead of
        // raising the counter.
        EXPECT_EQ(s.gm->parkingcounter, std::min(stop + 1, 2));
    }
    EXPECT_TRUE(s.gm->MissionCompleted);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Completed);
}

TEST(LevelFlow, CompletionPaysRaisesUnlockOnceAndShowsThePanelLater) {
    platform::LogCapture log;
    PlayScene s({parkingLevels(3)}, 0, 2);
    // Stored before the start, so the payout has a known base: 100 + 530 = 630. Level 2 is also
    // the highest one open, which is the case in which completing it raises the unlock key to 3.
    s.t.prefs.setInt("TotalCoins", 100);
    s.t.prefs.setInt("mode1UnlockLevels", 2);
    s.startScene();
    s.untilRunning();
    s.gm->extra_coins = 3;
    s.stayInBay(0);
    EXPECT_EQ(s.gm->coins, 530);
    EXPECT_EQ(s.t.prefs.getInt("TotalCoins"), 630);
    EXPECT_EQ(s.text("totalcoins"), "630");
    EXPECT_EQ(s.t.prefs.getInt("mode1UnlockLevels"), 3);
    EXPECT_TRUE(log.contains("Analytics: simple_2_clear"));
    EXPECT_TRUE(s.player().kinematic());
    // Brackets the delay of the panel: still hidden 1.95 s after the stop, up at 2.05 s.
    s.seconds(1.95);
    EXPECT_FALSE(s.shown("MissionCompletePanel"));
    s.seconds(0.1);
    EXPECT_TRUE(s.shown("MissionCompletePanel"));
    EXPECT_FALSE(s.gm->started);
    s.gm->MissionComplete();  // a second report pays nothing more
    EXPECT_EQ(s.t.prefs.getInt("TotalCoins"), 630);
    // Completing an earlier level again leaves the unlock key alone.
    PlayScene again({parkingLevels(3)}, 0, 1);
    // Level 1 is completed while three levels are already open, so raising the key or writing
    // level + 1 = 2 would both show up here.
    again.t.prefs.setInt("mode1UnlockLevels", 3);
    again.startScene();
    again.untilRunning();
    again.stayInBay(0);
    EXPECT_EQ(again.t.prefs.getInt("mode1UnlockLevels"), 3);
}

TEST(LevelFlow, TotalsOfExactlyElevenAndTwentyOneOpenModes) {
    struct Case {
        int m1, m2, m3;  // stored before; level 1 of mode 0 is completed (m1 >= 1)
        int mode2, mode3;
        bool notice;
    };
    // The thresholds are matched exactly, not as "at least": 11 opens mode 3 with the notice, 21
    // opens mode 2 without it, and 12 opens nothing.
    const Case cases[] = {
        {1, 5, 4, 0, 1, true},    // 2 + 5 + 4 = 11
        {1, 10, 9, 1, 0, false},  // 21
        {1, 6, 4, 0, 0, false},   // 12: jumps past nothing here
    };
    for (const Case& k : cases) {
        PlayScene s({parkingLevels(2)});
        s.t.prefs.setInt("mode1UnlockLevels", k.m1);
        s.t.prefs.setInt("mode2UnlockLevels", k.m2);
        s.t.prefs.setInt("mode3UnlockLevels", k.m3);
        s.startScene();
        s.untilRunning();
        s.stayInBay(0);
        // The leading 1 is the unlock gained by this completion. Each row stores m1 as 1, so
        // finishing level 1 raises that key to 2, and the first row gives 1 + 1 + 5 + 4 = 11. A
        // row with a higher m1 would gain nothing and need another formula.
        EXPECT_EQ(s.t.prefs.getInt("TotalLevelCompleted"), 1 + k.m1 + k.m2 + k.m3);
        EXPECT_EQ(s.t.prefs.getInt("mode2"), k.mode2);
        EXPECT_EQ(s.t.prefs.getInt("mode3"), k.mode3);
        EXPECT_EQ(s.shown("Mode3Unlocked"), k.notice);
    }
}

TEST(LevelFlow, NextBuildsTheNextLevelInPlace) {
    // The counts differ on purpose between the two levels: one bay and five cones, then two bays
    // and three cones. Anything left over from the first would show in the totals below.
    PlayScene s({{parkingLevel(1, 5), parkingLevel(2, 3)}});
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    // Hitting a cone, which has an icon anchor, leaves an icon and a used-up hit behind, so the
    // rebuild has something to clear.
    GameObject& cone = *s.gm->loader.shown(Cone).at(0);
    s.hit(cone);
    ASSERT_EQ(s.gm->crashedObjects.size(), 1u);
    // Held as references, not pointers, so that after the rebuild they can be asked whether their
    // objects are gone.
    auto icon = s.gm->crashedObjects[0];
    auto oldBay = s.running->parkingArea[0];
    // Kept as an address to prove that the same car is moved to the new start rather than built
    // again.
    GameObject* car = &s.car();
    s.stayInBay(0);
    // Waits out the two seconds until the completion panel is up, the moment at which a player
    // could press Next.
    s.seconds(2.1);
    s.gm->Next();
    s.t.frames(1);
    EXPECT_EQ(s.t.prefs.getInt("CurrentLevel"), 2);
    EXPECT_EQ(s.t.prefs.getInt("ShowAd"), 0);  // asked for at the new level start
    EXPECT_TRUE(s.gm->loadingNextLevel);
    EXPECT_EQ(&s.car(), car);
    EXPECT_TRUE(icon.empty());
    EXPECT_TRUE(oldBay.empty());
    EXPECT_EQ(s.running->parkingArea.size(), 2u);
    EXPECT_EQ(s.gm->loader.shown(Cone).size(), 3u);
    EXPECT_EQ(s.gm->loader.modelPools[Cone].size(), 3u);
    EXPECT_TRUE(s.gm->collidingObjects.empty());
    EXPECT_EQ(s.gm->crash, 8);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Loading);
    EXPECT_FALSE(s.gm->MissionCompleted);
    EXPECT_TRUE(s.player().kinematic());  // held at the new start for 0.5 s
    EXPECT_EQ(s.player().camberPreset, 0);
    s.seconds(0.55);
    EXPECT_FALSE(s.player().kinematic());
    s.untilRunning();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
}

TEST(LevelFlow, NextAfterTheLastLevelGoesHome) {
    // Starts on level 2 of 2, so there is no further level to build.
    PlayScene s({parkingLevels(2)}, 0, 2);
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    s.stayInBay(0);
    EXPECT_FALSE(s.gm->NextBTN.get()->activeSelf());
    // Called directly although the button is hidden: the handler has to cope with the last level
    // by itself, going to the menu and leaving CurrentLevel at 2.
    s.gm->Next();
    s.t.frames(1);
    EXPECT_EQ(s.t.engine.activeScene(), "MainMenu");
    EXPECT_EQ(s.t.prefs.getInt("CurrentLevel"), 2);
}

TEST(LevelFlow, NavigationWaitsForTheAdBreakOnlyWhenOnline) {
    struct Case {
        bool online;
        void (GameplayManager::*press)();
        double delay;
        std::string scene;
        int mode;
    };
    // Online, going home waits 0.5 s and the ways that load the gameplay scene again wait 1 s;
    // offline there is no wait. The last column is the mode stored afterwards.
    const Case cases[] = {
        {false, &GameplayManager::Home, 0, "MainMenu", 0},
        {true, &GameplayManager::Home, 0.5, "MainMenu", 0},
        {true, &GameplayManager::Restart, 1.0, "GameScene", 0},
        {true, &GameplayManager::LoadMode2, 1.0, "GameScene", 1},
        {false, &GameplayManager::LoadMode3, 0, "GameScene", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene + (k.online ? " online" : " offline"));
        std::vector<std::vector<ScriptableLevel>> modes(3, parkingLevels(2));
        PlayScene s(modes);
        s.t.device.online = k.online;
        s.startScene();
        s.untilRunning();
        // A restart ends in a scene of the same name, so the manager object's id is what tells a
        // reload from no reload.
        const uint64_t before = s.gm->object().id();
        (s.gm->*k.press)();
        if (k.online) {
            EXPECT_EQ(s.gm->phase(), LevelPhase::Leaving);
            EXPECT_NE(s.gm->functionNo, 0);
            // Looks 0.05 s before the delay ends and 0.05 s after it. For Restart that is 0.95 s,
            // with the old manager still there, and 1.05 s.
            s.seconds(k.delay - 0.05);
            EXPECT_EQ(s.t.engine.activeScene(), "GameScene");
            EXPECT_EQ(s.gm->object().id(), before);
            s.seconds(0.1);
        } else {
            s.t.frames(1);
        }
        EXPECT_EQ(s.t.engine.activeScene(), k.scene);
        // `gm` is set anew when the gameplay scene is built. After a change to the menu it still
        // holds the address from the old scene, so it is not read in that case.
        if (k.scene == "GameScene") {
            EXPECT_NE(s.gm->object().id(), before);  // reloaded
        }
        EXPECT_EQ(s.t.prefs.getInt("mode"), k.mode);
    }
}

TEST(LevelFlow, PauseAndResume) {
    PlayScene s({parkingLevels(1)});
    s.startScene();
    s.untilRunning();
    s.gm->Pause();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Paused);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    // Frames go on being stepped while paused; nothing in them may set the time scale going again.
    s.t.frames(10);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    EXPECT_EQ(shownHud(s), 0);
    s.gm->Resume();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 1);
    EXPECT_EQ(shownHud(s), 8);
}

TEST(LevelFlow, TheEnginesPauseNoticesStopAndRestartTheLevel) {
    PlayScene s({parkingLevels(1)});
    s.startScene();
    s.untilRunning();
    // Goes through the engine's notice instead of calling Pause(), so it also covers the manager
    // being connected to the engine's notices.
    s.t.engine.notify(platform::Engine::Notice::Paused);
    EXPECT_TRUE(s.gm->GamePaused);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Paused);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    s.t.frames(10);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    s.t.engine.notify(platform::Engine::Notice::Resumed);
    EXPECT_FALSE(s.gm->GamePaused);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 1);
}

TEST(LevelFlow, FocusReturnKeepsThePlayersOwnPause) {
    PlayScene s({parkingLevels(1)});
    s.startScene();
    s.untilRunning();
    // In this call true stops the clock and false ends that stop.
    s.gm->foregroundChanged(true);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    s.gm->foregroundChanged(false);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running) << "the focus's own pause ends with it";
    EXPECT_EQ(s.t.engine.clock().timeScale(), 1);
    // Now the player pauses first and the focus change comes on top. Its end must leave the
    // earlier pause standing until Resume() is called.
    s.gm->Pause();
    s.gm->foregroundChanged(true);
    s.gm->foregroundChanged(false);
    s.t.frames(3);
    EXPECT_TRUE(s.gm->GamePaused);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Paused);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    s.gm->Resume();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
}

TEST(LevelFlow, NextWhilePausedOfflineStartsTheNewLevel) {
    PlayScene s({parkingLevels(2)});
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    s.stayInBay(0);
    s.seconds(2.1);
    s.gm->Pause();
    s.gm->Next();
    // The pause left the time scale at 0, so the new level can reach Running only if Next() has
    // set the clock going. If it had not, this would return at its frame limit and the phase check
    // would fail.
    s.untilRunning();
    EXPECT_EQ(s.gm->currentLevel, 2);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
    EXPECT_FALSE(s.gm->GamePaused);
}

// After a paid-out skip from the fail panel, and after a completion with the
// first-time hint, the level built in place shows no result panel or hint.
TEST(LevelFlow, TheInPlaceRebuildLeavesNoResultPanelOrHintUp) {
    std::vector<std::vector<ScriptableLevel>> modes(2, parkingLevels(3));
    PlayScene fail(modes, 1);
    // Replaces the 4 hits the fixture stores and is read at the level start; with 1, the single
    // wall contact below is enough to fail.
    fail.t.prefs.setInt("hits", 1);
    fail.t.device.online = false;
    fail.startScene();
    fail.untilRunning();
    fail.hit(fail.obstacle("wall"));
    fail.seconds(2);
    ASSERT_TRUE(fail.shown("MissionFailPanel"));
    fail.gm->SkipLevel();
    // Called by hand right after SkipLevel(), standing for the moment the reward has been paid
    // out.
    fail.gm->LevelSkipped();
    fail.t.frames(1);
    EXPECT_FALSE(fail.shown("MissionFailPanel"));
    EXPECT_TRUE(fail.gm->SkipButton.get()->getComponent<platform::Button>()->interactable);

    PlayScene done(modes);
    done.t.device.online = false;
    done.startScene();
    done.untilRunning();
    done.stayInBay(0);
    done.seconds(2.1);
    // The hint has to be seen once here, or its absence later would prove nothing.
    ASSERT_TRUE(done.shown("tut"));
    done.gm->Next();
    done.untilRunning();
    EXPECT_FALSE(done.shown("tut"));
    // A second completion, now of level 2, shows that the stored TutfirstTime keeps the hint away.
    done.stayInBay(0);
    done.seconds(2.1);
    EXPECT_EQ(done.t.prefs.getInt("TutfirstTime"), 1);
    EXPECT_FALSE(done.shown("tut")) << "shown once only";
}

TEST(LevelFlow, AnUnplayableStartShowsTheFailPanelAndLetsThePlayerGoHome) {
    struct Case {
        int mode, level;
        bool refusedAsset;
        const char* why;
    };
    // Six modes of two levels are supplied, so mode 3 is refused although it has level data, mode
    // 9 lies beyond the list, and level 7 beyond its mode.
    const Case cases[] = {
        {3, 1, false, "mode 3 cannot be played in this scene"},
        {0, 7, false, "mode 0 has no level 7"},
        {9, 1, false, "mode 9 cannot be played in this scene"},
        {0, 2, true, "m0_l02.json: record 4: rotation is not a unit quaternion"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        platform::LogCapture log;
        std::vector<std::vector<ScriptableLevel>> modes(6, parkingLevels(2));
        PlayScene s(modes, k.mode, k.level);
        s.t.device.online = false;
        // Loads without running a frame, unlike startScene(): the level starts in the first frame,
        // so its data can still be spoiled in between.
        s.t.engine.loadSceneNow("GameScene");
        if (k.refusedAsset) {
            // Index 2 is level 2, because entry 0 of each list is a blank one.
            auto& data = s.gm->Gamemodes[0].Levels[2];
            data.scriptableLevel.reset();
            data.loadError = k.why;
        }
        // Three seconds cover the stretch in which a playable level would have dropped its loading
        // panel.
        s.seconds(3);
        EXPECT_EQ(s.gm->phase(), LevelPhase::Failed);
        EXPECT_TRUE(s.shown("MissionFailPanel"));
        EXPECT_FALSE(s.shown("SkipButton"));
        EXPECT_FALSE(s.shown("LoadingPanel"));
        EXPECT_TRUE(s.logged(log, std::string(k.why) + "; the level cannot be played"));
        s.gm->Home();
        s.t.frames(1);
        EXPECT_EQ(s.t.engine.activeScene(), "MainMenu");
    }
}
