// Every committed level can be finished: in the real gameplay scene, with the
// real physics, the car put in each bay in turn is counted by the trigger
// handling, and the last bay completes the level.
#include <gtest/gtest.h>

#include "content/GameSceneScenarioSteps.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "tests/platform/TestEngine.h"
#include "tests/play/DesignedLevelStart.h"
#include "world/ModeTable.h"

namespace {

using parkline::GameplayManager;
using parkline::LevelPhase;
using platform::GameObject;

struct LevelRef {
    int mode, level;
};

std::vector<LevelRef> everyLevel() {
    std::vector<LevelRef> out;
    auto table = parkline::ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return out;
    for (int m = 0; m < static_cast<int>(table.table->modes.size()); ++m)
        for (int l = 1; l <= table.table->levelCount(m); ++l)
            out.push_back({m, l});
    return out;
}

// Steps frames until `done` holds or `seconds` of game time passed.
template <class Fn>
bool runUntil(testing_support::TestEngine& t, double seconds, Fn done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) return true;
        t.frames(1);
    }
    return done();
}

}  // namespace

TEST(EveryLevel, ParkingInEachBayInTurnCompletesIt) {
    platform::Log::setConsole(false);
    const auto levels = everyLevel();
    ASSERT_GE(levels.size(), 15u);
    for (const LevelRef& ref : levels) {
        SCOPED_TRACE(testing::Message() << "mode " << ref.mode << " level " << ref.level);
        testing_support::TestEngine t;
        auto* gm = testing_support::startDesignedLevel(t, ref.mode, ref.level);
        ASSERT_NE(gm, nullptr) << "no running level";
        if (gm->AiMode) {
            // A race: once the lights are green the car is put on the finish line.
            ASSERT_TRUE(runUntil(t, 5.0, [&] { return !gm->player.get()->kinematic(); }))
                << "the race did not start";
            GameObject* finish = t.engine.find("linefinish");
            ASSERT_NE(finish, nullptr);
            gm->player.get()->placeAt(finish->worldPose());
            EXPECT_TRUE(runUntil(t, 1.0, [&] { return gm->MissionCompleted; }));
            EXPECT_EQ(gm->phase(), LevelPhase::Completed);
            continue;
        }
        const int bays = gm->totalParkingAreas;
        ASSERT_GE(bays, 1);
        const int hitsBefore = gm->crash;
        for (int bay = 0; bay < bays; ++bay) {
            SCOPED_TRACE(testing::Message() << "bay " << bay);
            ASSERT_TRUE(parkline::GameSceneScenarioSteps::parkInCurrentBay(*gm));
            const bool counted =
                runUntil(t, 1.0, [&] { return gm->parkingcounter > bay || gm->MissionCompleted; });
            ASSERT_TRUE(counted) << "the stop in bay " << bay << " was not counted";
        }
        EXPECT_TRUE(gm->MissionCompleted);
        EXPECT_EQ(gm->phase(), LevelPhase::Completed);
        EXPECT_EQ(gm->crash, hitsBefore) << "parking hit something";
    }
}

// Loading a simple-mode level logs no error beyond the trace of each inner
// path point. Each checkpoint coin sits on its path point (the first has none).
TEST(EveryLevel, ModeZeroLevelsLoadWithoutAnError) {
    platform::Log::setConsole(false);
    int loaded = 0;
    for (const LevelRef& ref : everyLevel()) {
        if (ref.mode != 0) continue;
        SCOPED_TRACE(testing::Message() << "level " << ref.level);
        platform::LogCapture log;
        testing_support::TestEngine t;
        auto* gm = testing_support::startDesignedLevel(t, ref.mode, ref.level);
        ASSERT_NE(gm, nullptr) << "no running level";
        ++loaded;
        const auto* level = gm->runningLevel.get();
        const GameObject* path = level->carWaypoint.get();
        ASSERT_NE(path, nullptr);
        size_t traced = 0;
        for (const platform::LogLine& line : log.lines()) {
            if (line.level != platform::LogLevel::Error) continue;
            const bool trace = line.text.rfind(path->name() + "Has Child : ", 0) == 0;
            EXPECT_TRUE(trace) << line.text;
            traced += trace;
        }
        EXPECT_EQ(traced + 2, path->childCount());
        ASSERT_EQ(level->checkpointCoins.size() + 2, path->childCount());
        for (size_t i = 0; i < level->checkpointCoins.size(); ++i)
            EXPECT_EQ(level->checkpointCoins[i].get()->position(), path->child(i + 1)->position())
                << "coin " << i;
    }
    EXPECT_GE(loaded, 15);
}
