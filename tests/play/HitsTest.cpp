/*
 * Checks how collisions lower the hit counter and what follows in the different modes: notice,
 * sound, icon, failure or respawn. The helper running() brings a scene to the driving phase with a
 * chosen number of hits; tests then collide the car with obstacles through hit() and read
 * gm->crash, the phase and the panels. The later tests cover when hits must not count, before the
 * fly-in ends and after the level is completed, and how a checkpoint gives hits back.
 */
#include <gtest/gtest.h>

#include "tests/play/PlayFixture.h"

using namespace play_test;
using parkline::LevelPhase;

namespace {

// Level 5 of the mode, so the starting hits are the stored "hits".
PlayScene& running(std::unique_ptr<PlayScene>& holder, int mode, int hits) {
    // Six equal levels in six modes, so that level 5 and modes 0 to 5 all exist.
    std::vector<ScriptableLevel> levels(6, parkingLevel(1));
    // The caller's holder owns the scene and has to outlive the returned reference.
    holder =
        std::make_unique<PlayScene>(std::vector<std::vector<ScriptableLevel>>(6, levels), mode, 5);
    holder->t.prefs.setInt("hits", hits);
    holder->t.device.online = false;
    holder->startScene();
    holder->untilRunning();
    return *holder;
}

}  // namespace

// Two rules differ by mode. In modes 0 and 2 every collision counts, while in 1, 4 and 5 an
// obstacle counts once: in mode 1, three hits on obstacle 0 leave 4 - 1 = 3. Modes 1 and 5 fail
// when the counter reaches 0; the others go on to -1 and respawn.
TEST(Hits, CountingFailingAndRespawningByMode) {
    struct Case {
        int mode;
        std::vector<int> hits;       // which obstacle each collision is with
        std::vector<int> remaining;  // the counter after each
        bool fails;
        bool respawns;
    };
    // The truck of mode 2 starts with one hit less.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}, {3, 2, 1, 0, -1}, false, true},
        {2, {0, 0, 0, 0}, {2, 1, 0, -1}, false, true},
        {1, {0, 0, 0, 1, 2, 3}, {3, 3, 3, 2, 1, 0}, true, false},
        {5, {0, 1, 2, 3}, {3, 2, 1, 0}, true, false},
        {4, {0, 0, 1, 2, 3, 4}, {3, 3, 2, 1, 0, -1}, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        std::unique_ptr<PlayScene> holder;
        PlayScene& s = running(holder, k.mode, 4);
        std::vector<GameObject*> walls;
        for (int i = 0; i < 5; ++i)
            walls.push_back(&s.obstacle("wall" + std::to_string(i)));
        for (size_t i = 0; i < k.hits.size(); ++i) {
            s.hit(*walls[static_cast<size_t>(k.hits[i])]);
            EXPECT_EQ(s.gm->crash, k.remaining[i]) << "after hit " << i;
        }
        EXPECT_EQ(s.gm->phase() == LevelPhase::Failed, k.fails);
        if (k.fails) {
            EXPECT_EQ(s.text("checkpointText"), "Level Failed...!");
            EXPECT_EQ(s.plays("fail"), 1u);
            // 1.45 s after the failure the panel is still hidden and at 1.55 s it shows, which
            // brackets a delay of about 1.5 s.
            s.seconds(1.45);
            EXPECT_FALSE(s.shown("MissionFailPanel"));
            s.seconds(0.1);
            EXPECT_TRUE(s.shown("MissionFailPanel"));
        }
        // Out of hits in a respawning mode: held, then put back 1.5 s later;
        // the truck is put back at once.
        const bool truck = k.mode == 2;
        EXPECT_EQ(s.player().kinematic(), k.fails || (k.respawns && !truck));
        if (truck) {
            EXPECT_EQ(s.car().position(), s.gm->spawnPose().position);
        }
        if (k.respawns && !truck) {
            // Moves the car away during the wait, so that finding it at the spawn pose proves it
            // was put back and had not simply stayed there.
            s.car().setPosition({40, 0, 40});
            s.seconds(1.55);
            EXPECT_EQ(s.text("checkpointText"), "Respawned");
            EXPECT_FALSE(s.player().kinematic());
            EXPECT_EQ(s.car().position(), s.gm->spawnPose().position);
        }
    }
}

TEST(Hits, NoticesSoundAndAnimationFollowTheCounter) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 0, 4);
    GameObject& wall = s.obstacle("wall");
    const char* notices[] = {"3 Hit(s) Remaining...!", "2 Hit(s) Remaining...!",
                             "1 Hit(s) Remaining...!", "0 Hit(s) Remaining...!"};
    for (int i = 0; i < 4; ++i) {
        // Switched off before each hit, so that finding it active shows that this hit started it.
        s.gm->crashAnim.get()->setActive(false);
        s.hit(wall);
        EXPECT_EQ(s.text("checkpointText"), notices[i]);
        EXPECT_EQ(s.text("HitsText"), std::to_string(3 - i));
        EXPECT_TRUE(s.gm->crashAnim.get()->activeSelf());
        // The number of plays adds up over the loop: 1, 2, 3 for counters 3, 2 and 1, and still 3
        // when the counter reaches 0.
        EXPECT_EQ(s.plays("Crash"), i < 3 ? uint32_t(i + 1) : 3u);  // none at 0
    }
    s.gm->crashAnim.get()->setActive(false);
    // The fifth hit takes the counter from 0 to -1. The text keeps the notice of the hit before,
    // and the animation stays off.
    s.hit(wall);
    EXPECT_EQ(s.text("checkpointText"), notices[3]);  // -1: no notice
    EXPECT_FALSE(s.gm->crashAnim.get()->activeSelf());
}

TEST(Hits, FirstHitOfAnObjectFlashesIndicatorsAndMarksIt) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 1, 4);
    // The flag gives the obstacle its icon data; the plain one below goes without.
    GameObject& cone = s.obstacle("cone", true);
    GameObject& plain = s.obstacle("plain");
    s.hit(cone);
    EXPECT_TRUE(s.player().indicatorsOn());
    ASSERT_EQ(s.gm->crashedObjects.size(), 1u);
    // The crash icon is hung under the anchor child of the object that was hit.
    EXPECT_EQ(s.gm->IconCrash.get()->parent(), cone.findChild("iconAnchor"));
    s.hit(plain);  // no IconData: no icon
    EXPECT_EQ(s.gm->crashedObjects.size(), 1u);
    // Counted from the second hit, so the indicators are out by then even if that hit lit them
    // again.
    s.seconds(2.05);
    EXPECT_FALSE(s.player().indicatorsOn());
}

TEST(Hits, BelowZeroSpawnsNoIconAndIgnoreCountsNothing) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 4, 0);
    GameObject& ghost = s.obstacle("ghost", true);
    // This must not mark the obstacle as hit either: in mode 4 an object counts once, and the same
    // one has to count below, taking 0 to -1.
    s.hit(ghost, "ignore");
    EXPECT_EQ(s.gm->crash, 0);
    EXPECT_FALSE(s.player().kinematic());
    s.hit(ghost);
    EXPECT_EQ(s.gm->crash, -1);
    EXPECT_TRUE(s.gm->crashedObjects.empty());
    EXPECT_TRUE(s.player().kinematic());  // respawning
}

TEST(Hits, AFinishedLevelCountsNoMoreHits) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 1, 4);
    s.stayInBay(0);
    ASSERT_EQ(s.gm->phase(), LevelPhase::Completed);
    // Five different obstacles are more than the four hits left, so counting them would fail the
    // level in mode 1.
    for (int i = 0; i < 5; ++i)
        s.hit(s.obstacle("late" + std::to_string(i)));
    EXPECT_EQ(s.gm->crash, 4);
    // Longer than the delay of the fail panel, so a late one would be seen.
    s.seconds(2.1);
    EXPECT_FALSE(s.shown("MissionFailPanel"));
}

TEST(Hits, NoHitCountsBeforeTheFlyInEnds) {
    std::vector<ScriptableLevel> levels(6, parkingLevel(1));
    PlayScene s(std::vector<std::vector<ScriptableLevel>>(6, levels), 4, 5);
    s.startScene();
    // A new obstacle every half second until the level runs, for at most 6 s. Mode 4 counts each
    // new object, so a single early hit that counted would leave less than 4.
    for (double t = 0; t < 6 && s.gm->phase() != LevelPhase::Running; t += 0.5) {
        s.hit(s.obstacle("barrier" + std::to_string(t)), "Untagged");
        s.seconds(0.5);
    }
    ASSERT_EQ(s.gm->phase(), LevelPhase::Running);
    EXPECT_EQ(s.gm->crash, 4);
    EXPECT_TRUE(s.gm->crashedObjects.empty());
    EXPECT_TRUE(s.gm->collidingObjects.empty());
    // The same kind of hit counts as soon as the level runs: 4 becomes 3.
    s.hit(s.obstacle("after"));
    EXPECT_EQ(s.gm->crash, 3);
}

// The last hit taken while the car stands in the bay: one result, the failure.
TEST(Hits, AFailedLevelCannotBeCompleted) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 1, 1);
    // Read before the failing hit, so the check below shows that no reward was paid whatever the
    // balance was.
    const int coins = s.t.prefs.getInt("TotalCoins");
    s.hit(s.obstacle("last"));
    ASSERT_EQ(s.gm->phase(), LevelPhase::Failed);
    // In mode 1 this stay would otherwise complete the level, as it does in
    // AFinishedLevelCountsNoMoreHits.
    s.stayInBay(0);
    s.seconds(2.5);
    EXPECT_FALSE(s.gm->MissionCompleted);
    EXPECT_EQ(s.gm->phase(), LevelPhase::Failed);
    EXPECT_EQ(s.t.prefs.getInt("TotalCoins"), coins);
    EXPECT_EQ(s.t.prefs.getInt("mode2UnlockLevels"), 0);
    EXPECT_TRUE(s.shown("MissionFailPanel"));
    EXPECT_FALSE(s.shown("MissionCompletePanel"));
}

// The vehicle reaches the counter only through the controller's operations.
TEST(Hits, ACheckpointGivesHitsBackThroughTheController) {
    std::unique_ptr<PlayScene> holder;
    PlayScene& s = running(holder, 4, 0);
    // Set directly to the value at which mode 4 respawns. The checkpoint takes it from -1 to 1, so
    // respawnsAfterHit() turns false.
    s.gm->crash = -1;
    EXPECT_TRUE(s.gm->respawnsAfterHit());
    s.gm->checkpointPassed();
    EXPECT_EQ(s.gm->crash, 1);
    EXPECT_EQ(s.text("HitsText"), "1");
    EXPECT_FALSE(s.gm->respawnsAfterHit());
    // The same counter in mode 1 gives the other answer, so the value alone does not decide it.
    std::unique_ptr<PlayScene> fatal;
    running(fatal, 1, 0).gm->crash = -1;
    EXPECT_FALSE(fatal->gm->respawnsAfterHit()) << "mode 1 fails instead";
}
