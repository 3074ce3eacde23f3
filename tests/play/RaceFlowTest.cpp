// The race flow in a tiny gameplay scene: the opponent spawned on the
// level's follower, the start lights holding the player, the race start,
// the result at the finish line, refused races and the next level in place.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/spline/SplineFollower.h"
#include "tests/play/PlayFixture.h"
#include "world/AIController.h"
#include "world/TrafficController.h"

using namespace play_test;
using parkline::LevelPhase;

namespace {

// An opponent with `wheels` wheel anchors.
platform::Template opponent(testing_support::TestEngine& t, int wheels) {
    // The builder keeps a reference to the test engine, so the template must not be used after the
    // engine is gone; the wheel count is copied.
    return {"opponent", [&t, wheels](GameObject& r) {
                auto& ai = r.addComponent<parkline::AIController>();
                // Brakes are on from the start, so finding them off later shows that the race
                // start released them.
                ai.ApplyBrakes = true;
                for (int i = 0; i < wheels; ++i)
                    ai.Wheel.push_back(t.engine.createObject("wheel", &r).ref());
            }};
}

// Each constructor argument can take away one thing a race needs: wheels, the opponent itself or
// points of its path. The defaults give a level that can be raced.
struct RaceScene : PlayScene {
    // Two race levels of mode 5, each a camera anchor only.
    explicit RaceScene(int wheels = 4, bool withOpponent = true, size_t pathPoints = 2)
        : PlayScene(
              std::vector<std::vector<ScriptableLevel>>(
                  6, {level({rec(Anchor, {0, 10, -20})}), level({rec(Anchor, {0, 10, -20})})}),
              5, 1) {
        // Set in the constructor body, hence before any test calls startScene(), so that the race
        // data is there when the level is built.
        dress = [this, wheels, withOpponent, pathPoints](GameplayManager& g) {
            if (withOpponent) g.AiVehicles = {opponent(t, wheels)};
            g.RaceLights = t.engine.createObject("RaceLights").ref();
            g.RaceLights.get()->setActive(false);
            for (auto& l : g.Gamemodes[5].Levels)
                l.race = parkline::RaceSettings{true, {{5, 0, 0}, {5, 0, 60}}, 4.0f};
            // Shortens the path of the first level only. Two points leave it whole, while 1 or 0
            // make it too short; the second level keeps its full path.
            g.Gamemodes[5].Levels[1].race->path.resize(pathPoints);
            // Only the second level has traffic, so a traffic car found after the switch belongs
            // to that level.
            g.Gamemodes[5].Levels[2].traffic = {{{{-5, 0, 0}, {-5, 0, 60}}, false, 3.0f, 1.0, 0}};
            g.race().trafficTemplates = {
                {"traffic", [](GameObject& r) {
                     r.addComponent<platform::SplineFollower>();
                     r.addComponent<parkline::TrafficController>().ApplyBrakes = true;
                 }}};
        };
        // The key counts modes from 1, so mode index 5 is stored under "mode6".
        t.prefs.setInt("mode6UnlockLevels", 1);
    }
    parkline::AIController* ai() { return gm->ai.get(); }
    // Runs to the green light and starts the race.
    void race() {
        startScene();
        untilRunning();
        gm->startRace();
    }
    // The tag is all this contact carries; it names no object.
    static platform::Contact finishLine() {
        platform::Contact line;
        line.otherTag = "linefinish";
        return line;
    }
};

}  // namespace

TEST(RaceFlow, OpponentWaitsOnTheFollowerUntilTheLightsStartTheRace) {
    RaceScene s;
    s.startScene();
    ASSERT_TRUE(s.gm->AiMode);
    GameObject* car = s.gm->currentAiVehicle.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "currentAiVehicle");
    EXPECT_EQ(car->parent(), s.running->splinFollower.get());
    // A zero offset from its parent keeps the opponent exactly on the follower, so moving the
    // follower moves the car.
    EXPECT_EQ(car->localPosition(), glm::vec3(0));
    ASSERT_NE(s.gm->spf.get(), nullptr);
    EXPECT_EQ(s.gm->raceFollower(), s.gm->spf.get()) << "the follower the opponent drives";
    s.seconds(3.0);
    EXPECT_NE(s.text("checkpointText"), "Lets Go..") << "mode 5 starts without it";
    s.untilRunning();
    EXPECT_TRUE(s.shown("RaceLights"));
    EXPECT_TRUE(s.player().kinematic()) << "held through the countdown";
    // Player and opponent are both held at this point, and the single call to startRace() below
    // frees both.
    EXPECT_FALSE(s.gm->spf.get()->follow);
    s.gm->startRace();
    EXPECT_FALSE(s.player().kinematic());
    EXPECT_TRUE(s.gm->spf.get()->follow);
    EXPECT_FALSE(s.ai()->ApplyBrakes);
    EXPECT_EQ(s.text("checkpointText"), "Park Before the Opponent");
    s.seconds(1.0);
    EXPECT_GT(s.gm->spf.get()->distance, 1.0f) << "the opponent drives";
}

TEST(RaceFlow, TheFirstArrivalDecidesTheRace) {
    struct Case {
        const char* who;  // who reaches the line before the player
        LevelPhase phase;
        const char* notice;
    };
    const Case cases[] = {
        {"nobody", LevelPhase::Completed, "Park Before the Opponent"},
        {"opponent", LevelPhase::Failed, "You Failed"},
        {"traffic", LevelPhase::Failed, "You Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        RaceScene s;
        s.race();
        const platform::Contact line = RaceScene::finishLine();
        // The opponent reports through its own trigger, while traffic is entered straight as a
        // lost position. Both must lead to the same result for the player.
        if (std::string(c.who) == "opponent") s.ai()->onTriggerEnter(line);
        if (std::string(c.who) == "traffic") s.gm->checkposition(false);
        s.player().onTriggerEnter(line);
        EXPECT_EQ(s.gm->phase(), c.phase);
        // The flag is set for lost races too, so it says that the level has ended and not that it
        // was won; the phase tells the two apart.
        EXPECT_TRUE(s.gm->MissionCompleted);
        EXPECT_EQ(s.text("checkpointText"), c.notice);
        // The fail panel is delayed. It must still be hidden after 1.45 s and be shown by 1.55 s,
        // so the two waits enclose the moment it appears.
        s.seconds(1.45);
        EXPECT_FALSE(s.shown("MissionFailPanel"));
        s.seconds(0.1);
        EXPECT_EQ(s.shown("MissionFailPanel"), c.phase == LevelPhase::Failed);
        // A later arrival changes nothing.
        s.ai()->onTriggerEnter(line);
        s.player().onTriggerEnter(line);
        EXPECT_EQ(s.gm->phase(), c.phase);
    }
}

TEST(RaceFlow, TheNextLevelInPlaceRacesAgainWithItsOwnOpponentAndTraffic) {
    RaceScene s;
    s.race();
    // Lets the opponent win first, which clears position1st; without that, finding it true on the
    // next level would prove nothing.
    s.ai()->onTriggerEnter(RaceScene::finishLine());
    ASSERT_FALSE(s.gm->position1st);
    // A copied reference, since currentAiVehicle is given the new opponent and a plain pointer
    // could not show that the old one was destroyed.
    const auto first = s.gm->currentAiVehicle;
    s.gm->Next();
    s.seconds(1.1);
    ASSERT_EQ(s.gm->currentLevel, 2);
    EXPECT_TRUE(s.gm->position1st) << "reset for the in-place level";
    ASSERT_NE(s.gm->currentAiVehicle.get(), nullptr);
    EXPECT_TRUE(first.empty()) << "the last level's opponent is gone";
    // The new opponent waits with its brakes on, as the first one did, because this level's race
    // has not been started.
    EXPECT_TRUE(s.ai()->ApplyBrakes);
    // Level 2 has one traffic car on a path of its own, released 1 s after the start.
    ASSERT_EQ(s.gm->race().trafficCars.size(), 1u);
    GameObject* car = s.gm->race().trafficCars[0].get();
    auto* traffic = car->getComponent<parkline::TrafficController>();
    ASSERT_NE(car->getComponent<platform::SplineFollower>()->path.get(), nullptr);
    EXPECT_FLOAT_EQ(traffic->carSpeed, 3.0f);
    EXPECT_TRUE(traffic->ApplyBrakes);
    // The test does not call startRace() here, so the traffic car leaves on its own delay and does
    // not wait for the opponent's start.
    s.seconds(1.0);
    EXPECT_FALSE(traffic->ApplyBrakes);
    EXPECT_GT(car->position().z, 0.0f);
}

TEST(RaceFlow, AnOpponentWithTooFewWheelsOrNoneOrNoPathRefusesTheLevel) {
    struct Case {
        int wheels;
        bool withOpponent;
        size_t pathPoints;
        const char* error;
    };
    // Each row breaks one requirement and expects the message that names it, including the actual
    // count where there is one, such as 3 wheels of 4 or 1 point of 2.
    const Case cases[] = {
        {3, true, 2, "opponent template \"opponent\" has 3 wheel anchors (4 needed)"},
        {4, false, 2, "the race level has no opponent path or no opponent template"},
        {4, true, 1, "race level \"level 1\" has no opponent path (1 points, 2 needed)"},
        {4, true, 0, "race level \"level 1\" has no opponent path (0 points, 2 needed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        platform::LogCapture log;
        RaceScene s(c.wheels, c.withOpponent, c.pathPoints);
        s.startScene();
        EXPECT_EQ(s.gm->phase(), LevelPhase::Failed);
        EXPECT_TRUE(s.shown("MissionFailPanel"));
        EXPECT_TRUE(s.logged(log, c.error));
        // A refused level must not leave a partly built opponent behind, even when the template
        // itself could be created.
        EXPECT_EQ(s.gm->currentAiVehicle.get(), nullptr);
        // Lets the scene run on to show that the refusal lasts: the phase stays failed and the
        // lights, hidden at setup, never come on.
        s.seconds(6.0);
        EXPECT_EQ(s.gm->phase(), LevelPhase::Failed) << "no fly-in on a refused level";
        EXPECT_FALSE(s.shown("RaceLights"));
    }
}
