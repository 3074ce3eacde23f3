/*
 * Plays scripted levels and checks what the player's trigger, checkpoint and respawn handling does
 * to counters, texts, coins and parenting. Path tests go through PathRig, which brings a level to
 * its running state and then teleports the car onto path points, letting time pass so that the
 * game notices. The other events are handed over as hand-made contacts through onTriggerEnter,
 * onTriggerStay and onTriggerExit, so no physics overlap is needed. Counters such as crash,
 * extra_coins and counter carry over between the steps of a test, so the steps depend on their
 * order, while each new scene starts afresh.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using parkline::LevelPhase;

namespace {

// Path points along +z from `first`, one coin per inner point (or `coins`),
// one bay.
ScriptableLevel pathLevel(int points, float first = 0, float spacing = 10, int coins = -1) {
    // The negative default for coins means "one per inner point", which leaves 0 free to ask for a
    // path without coins.
    std::vector<ScriptableLevel::Data> r{rec(Anchor, {0, 10, -20}), rec(Path)};
    // With first = 60 and 4 points the path stands at z = 60, 70, 80 and 90; with first = 0 it
    // begins at z = 0.
    for (int i = 0; i < points; ++i)
        r.push_back(rec(Point, {0, 0, first + spacing * i}));
    // Five points give 5 - 2 = 3 coins. They are all recorded at x = 50, off the path, so a coin
    // later found on a path point was moved there by the level code.
    for (int i = 0; i < (coins < 0 ? points - 2 : coins); ++i)
        r.push_back(rec(Coin, {50, 0, 0}));
    r.push_back(rec(Bay, {30, 0, 0}));
    return level(r);
}

// The constructor returns with the level running, so tests can move the car at once. The same
// level fills six mode lists, which makes every mode index from 0 to 5 usable.
struct PathRig {
    std::unique_ptr<PlayScene> s;
    PathRig(int points, float first = 0, int mode = 0) {
        std::vector<std::vector<ScriptableLevel>> modes(6, {pathLevel(points, first)});
        s = std::make_unique<PlayScene>(modes, mode, 1);
        s->startScene();
        s->untilRunning();
    }
    // Indexes count from 0 in path order, so the inner points of a path with n points are 1 to n -
    // 2.
    GameObject* point(int i) { return s->running->carWaypoint.get()->child(size_t(i)); }
    // Setting the position alone triggers nothing in the test; the quarter second that follows
    // gives the running scene time to handle the point.
    void reach(int i) {
        s->car().setPosition(point(i)->position());
        s->seconds(0.25);
    }
    GameObject& contactObject(const std::string& name, const std::string& tag) {
        GameObject& o = s->t.engine.createObject(name);
        o.setTag(tag);
        return o;
    }
};

// Fills in only the object and its tag. A test that needs the collider must set `other` itself,
// and the object must outlive the contact, which holds a plain pointer to it.
platform::Contact contact(GameObject& o) {
    platform::Contact c;
    c.otherObject = &o;
    c.otherTag = o.tag();
    return c;
}

}  // namespace

// Point 0 moves the counter from 0 to 1 but pays nothing: no coin is added, and crash still has
// the 8 it is expected to start with.
TEST(PlayerEvents, FirstPathPointIsPassedSilently) {
    PathRig rig(5);
    EXPECT_EQ(rig.s->player().path.size(), 5u);
    EXPECT_EQ(rig.s->player().counter, 1);  // the car starts on point 0
    EXPECT_EQ(rig.s->gm->crash, 8);
    EXPECT_EQ(rig.s->gm->extra_coins, 0);
}

// A sound path logs only the trace of each inner point; a path whose inner
// points and coins differ in number is named in a warning, and the coins that
// have a point are placed.
TEST(PlayerEvents, OnlyAPathThatDisagreesWithItsCoinsIsLogged) {
    // Five points have three inner ones, which matches three coins. Four points leave one coin
    // without a point, and six leave one point without a coin; both must warn.
    const struct {
        int points, coins;
        bool warned;
    } cases[] = {{5, 3, false}, {4, 3, true}, {6, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.coins << " coins");
        // The capture is set up before the scene so that lines logged while the level is built are
        // in it.
        platform::LogCapture log;
        std::vector<std::vector<ScriptableLevel>> modes(6, {pathLevel(c.points, 0, 10, c.coins)});
        PlayScene s(modes, 0, 1);
        s.startScene();
        bool warned = false;
        int traced = 0;
        for (const auto& line : log.lines()) {
            // The trace is logged at error level, so these checks also make any unrelated error
            // line fail the test. For 5 points each line must contain "Was looking for  3".
            if (line.level == platform::LogLevel::Error) {
                EXPECT_NE(line.text.find("Has Child : "), std::string::npos) << line.text;
                EXPECT_NE(line.text.find("Was looking for  " + std::to_string(c.points - 2)),
                          std::string::npos)
                    << line.text;
                ++traced;
            }
            warned |= line.level == platform::LogLevel::Warning &&
                      line.text.find("checkpoint coins") != std::string::npos;
        }
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(traced, c.points - 2);
        GameObject* path = s.running->carWaypoint.get();
        const auto& coins = s.running->checkpointCoins;
        // The bound is written as i + 2 < childCount because a subtraction on the unsigned count
        // could wrap. With 4 points and 3 coins only coins 0 and 1 are compared, with points 1 and
        // 2.
        for (size_t i = 0; i < coins.size() && i + 2 < path->childCount(); ++i)
            EXPECT_EQ(coins[i].get()->position(), path->child(i + 1)->position()) << i;
    }
}

TEST(PlayerEvents, CheckpointsGiveHitsBackAndCollectTheirCoins) {
    PathRig rig(5);
    auto& s = *rig.s;
    ASSERT_EQ(s.running->checkpointCoins.size(), 3u);
    // A copy of the references, so the checks below do not depend on what play does to the level's
    // own list.
    std::vector<platform::Ref<GameObject>> coins = s.running->checkpointCoins;
    for (int i = 0; i < 3; ++i)  // each coin lies on path point i + 1
        EXPECT_EQ(coins[size_t(i)].get()->position(), rig.point(i + 1)->position());
    // Hits before and after each checkpoint. A negative count is lifted to zero before the extra
    // hit is added, so -1 becomes 1 and not 0, while 3 simply becomes 4.
    const std::pair<int, int> hitsBack[] = {{-1, 1}, {0, 1}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Set by hand in each round, so the hits of one checkpoint do not affect the next; the
        // path counter and the coins do add up.
        s.gm->crash = hitsBack[i].first;
        rig.reach(i + 1);
        EXPECT_EQ(s.player().counter, i + 2);
        EXPECT_EQ(s.gm->crash, hitsBack[i].second);
        EXPECT_EQ(s.text("HitsText"), std::to_string(hitsBack[i].second));
        EXPECT_EQ(s.text("checkpointText"), "Checkpoint Reached...+1 Hit");
        GameObject* coin = coins[size_t(i)].get();
        // A collected coin loses its visible part first. The object itself must stay active for
        // now, because its particles could not show under an inactive parent.
        EXPECT_FALSE(coin->findChild("renderer")->activeSelf());
        EXPECT_TRUE(coin->findChild("particles")->activeSelf());
        EXPECT_TRUE(coin->activeSelf());
        EXPECT_EQ(s.gm->extra_coins, i + 1);
        EXPECT_EQ(s.plays("coinAudio"), uint32_t(i + 1));
    }
    // After three more seconds the effect is over and the whole coin object is off.
    s.seconds(3.0);
    for (auto& c : coins)
        EXPECT_FALSE(c.get()->activeSelf());
    // The last round left crash at 4 and counter at 2 + 2 = 4, and reaching the end of the path
    // must change neither.
    rig.reach(4);  // the last point gives nothing
    EXPECT_EQ(s.gm->crash, 4);
    EXPECT_EQ(s.player().counter, 4);
}

// Each coin pays once through its own "coins" trigger, in every mode, also
// when the car passes it away from its path point; the checkpoint pays no more.
TEST(PlayerEvents, ACoinDrivenThroughPaysOnceInEveryMode) {
    for (int mode : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE(mode);
        PathRig rig(5, 0, mode);
        auto& s = *rig.s;
        GameObject& coin = *s.running->checkpointCoins.at(0).get();
        platform::Contact c;
        c.otherObject = &coin;
        // The tag is written out instead of being read from the coin, so the contact surely
        // arrives as a "coins" trigger.
        c.otherTag = "coins";
        s.player().onTriggerEnter(c);
        // The same contact again stands for a repeated trigger; the total and the sound count must
        // both stay at 1.
        s.player().onTriggerEnter(c);
        EXPECT_EQ(s.gm->extra_coins, 1);
        EXPECT_EQ(s.plays("coinAudio"), 1u);
        EXPECT_FALSE(coin.findChild("renderer")->activeSelf());
        // In these modes the car is also driven to the coin's own point: the counter still
        // advances from 1 to 2, but the coin is not paid a second time.
        if (mode == 0 || mode == 2 || mode == 4) {
            rig.reach(1);
            EXPECT_EQ(s.gm->extra_coins, 1) << "the checkpoint finds it picked up";
            EXPECT_EQ(s.player().counter, 2);
        }
    }
}

TEST(PlayerEvents, RespawnGoesToTheLastPathPointOrTheSpawnBeforeTheFirst) {
    {
        PathRig rig(4);
        rig.reach(1);
        // Away from the path, so that the position checked afterwards can only come from the
        // respawn. The counter is 2 here, and the last passed point is counter - 1 = 1, at z = 10;
        // the car is put 2 units above it.
        rig.s->car().setPosition({40, 0, 40});
        rig.s->player().RespawnBtn();
        EXPECT_EQ(rig.s->car().position(), rig.point(1)->position() + glm::vec3(0, 2, 0));
        EXPECT_EQ(rig.s->text("checkpointText"), "Respawned");
    }
    {
        // With points from z = 60 on, the counter is still 0, so there is no passed point to
        // return to. The car then gets the exact spawn position, without the 2 unit lift.
        PathRig rig(4, 60);  // the first point is far from the spawn
        ASSERT_EQ(rig.s->player().counter, 0);
        rig.s->car().setPosition({40, 0, 40});
        rig.s->player().RespawnBtn();
        EXPECT_EQ(rig.s->car().position(), rig.s->gm->spawnPose().position);
    }
}

TEST(PlayerEvents, RespawnResetsAndRestoresTheCamberExceptOnTheTruck) {
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        PathRig rig(4, 0, mode);
        auto& s = *rig.s;
        // The saved choice and the live preset both start at 3, so a 0 right after the respawn
        // shows the reset and a later 3 shows the restore.
        s.t.prefs.setInt(state::VehicleKeys::selected(s.player().dataNo, state::Family::Camber), 3);
        s.player().camberPreset = 3;
        s.player().RespawnBtn();
        EXPECT_EQ(s.player().camberPreset, mode == 2 ? 3 : 0);
        // The restore is delayed. Mode 0 goes 3, 0, 3 within this time, while mode 2 stays at 3
        // throughout.
        s.seconds(1.05);
        EXPECT_EQ(s.player().camberPreset, 3);
    }
}

TEST(PlayerEvents, ABayCountsOnlyWhenNoLineIsTouched) {
    PlayScene s({{parkingLevel(2)}});
    s.startScene();
    s.untilRunning();
    GameObject* line = s.running->parkingArea[0].get()->findChild("line");
    s.player().onTriggerEnter(contact(*line));
    // Entering the same line twice must leave one entry; otherwise the single exit below would not
    // clear it and the bay could never count.
    s.player().onTriggerEnter(contact(*line));
    EXPECT_EQ(s.player().colliders.size(), 1u);
    s.stayInBay(0);
    EXPECT_EQ(s.gm->parkingcounter, 0);
    EXPECT_FALSE(s.player().OnParking);
    s.player().onTriggerExit(contact(*line));
    // The same stay as before, now with no line touched, is what counts the bay and hides its
    // inner part.
    s.stayInBay(0);
    EXPECT_EQ(s.gm->parkingcounter, 1);
    EXPECT_TRUE(s.player().OnParking);
    EXPECT_FALSE(s.running->parkingArea[0].get()->findChild("inner")->activeSelf());
    // On the next bay a touched line takes the "on the bay" state back.
    GameObject* line2 = s.running->parkingArea[1].get()->findChild("line");
    s.player().onTriggerEnter(contact(*line2));
    s.stayInBay(1);
    EXPECT_FALSE(s.player().OnParking);
    // One of the two bays has been counted, so the mission is still open.
    EXPECT_FALSE(s.gm->MissionCompleted);
}

TEST(PlayerEvents, FinishLineWinsTheRaceWhenFirst) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        PlayScene s({{parkingLevel(1)}});
        s.t.device.online = false;
        s.startScene();
        s.untilRunning();
        if (!first) s.gm->checkposition(false);  // the opponent arrived
        GameObject& finish = s.t.engine.createObject("finish");
        finish.setTag("linefinish");
        s.player().onTriggerEnter(contact(finish));
        EXPECT_EQ(s.gm->phase(), first ? LevelPhase::Completed : LevelPhase::Failed);
        // The prize is read from the stored total, so it must have been saved: 500 for the first
        // arrival, nothing for the second.
        EXPECT_EQ(s.t.prefs.getInt("TotalCoins"), first ? 500 : 0);
        if (!first) {
            EXPECT_EQ(s.text("checkpointText"), "You Failed");
        }
    }
}

TEST(PlayerEvents, RidesAMovingPlatformUntilItLeavesItsZone) {
    std::vector<ScriptableLevel::Data> r{rec(Anchor, {0, 10, -20}), rec(Deck, {0, 0, 5}),
                                         rec(DeckStart, {0, 0, 5}), rec(DeckEnd, {0, 0, 25}),
                                         rec(Bay, {30, 0, 0})};
    PlayScene s({{level(r)}});
    s.startScene();
    s.untilRunning();
    GameObject* deck = s.gm->platformParent.get();
    auto* mp = deck->getComponent<parkline::MovingPlatform>();
    // Stops the test before the end position is dereferenced. The z of 25 then shows that the
    // platform took its end from the DeckEnd record.
    ASSERT_TRUE(mp->startPosition && mp->EndPosition);
    EXPECT_EQ(mp->EndPosition.get()->position().z, 25.0f);
    GameObject* zone = deck->findDescendant("zone");
    // Staying in the zone is enough to start the platform; no enter event comes first. The car
    // becomes a child of the turntable, so it is carried along.
    s.player().onTriggerStay(contact(*zone));
    EXPECT_TRUE(mp->moveNow);
    EXPECT_EQ(s.car().parent(), deck->findDescendant("turntable"));
    EXPECT_FALSE(s.player().tempCollider.empty());
    s.player().onTriggerExit(contact(*zone));
    EXPECT_EQ(s.car().parent(), nullptr);
}

TEST(PlayerEvents, WrongZonesAreCountedOnceAndStopPlatformsTakingTheCar) {
    std::vector<ScriptableLevel::Data> r{rec(Anchor, {0, 10, -20}), rec(Deck, {0, 0, 5}),
                                         rec(Bay, {30, 0, 0})};
    PlayScene s({{level(r)}});
    s.startScene();
    s.untilRunning();
    GameObject& wrong = s.t.engine.createObject("noPlatformZone");
    wrong.setTag("wrong");
    // Wrong zones need a contact with a real collider, which contact() leaves unset. Sending that
    // contact twice must still give one entry.
    auto& zoneCollider = wrong.addComponent<platform::BoxCollider>();
    zoneCollider.setTrigger(true);
    platform::Contact c = contact(wrong);
    c.other = &zoneCollider;
    s.player().onTriggerEnter(c);
    s.player().onTriggerEnter(c);
    EXPECT_EQ(s.player().TriggeringObjects.size(), 1u);
    GameObject* deckZone = s.gm->platformParent.get()->findDescendant("zone");
    auto* mp = s.gm->platformParent.get()->getComponent<parkline::MovingPlatform>();
    // While a wrong zone is held, the same stay event that would start the platform does nothing.
    s.player().onTriggerStay(contact(*deckZone));
    EXPECT_FALSE(mp->moveNow);
    EXPECT_EQ(s.car().parent(), nullptr);
    // Leaving the wrong zone empties the list, and the next stay event works again without the car
    // having to re-enter the platform's zone.
    s.player().onTriggerExit(c);
    EXPECT_TRUE(s.player().TriggeringObjects.empty());
    s.player().onTriggerStay(contact(*deckZone));
    EXPECT_TRUE(mp->moveNow);
}
