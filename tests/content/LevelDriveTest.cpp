// Every designed level can be driven: from the spawn, along the lanes and into
// each bay in turn, with the driving controls only, and without a single hit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "play/PlayerScript.h"
#include "tests/content/LevelAutopilot.h"
#include "tests/platform/TestEngine.h"
#include "tests/play/DesignedLevelStart.h"
#include "world/ElevatorController.h"
#include "world/ModeTable.h"
#include "world/MovingPlatform.h"

namespace {

using parkline::GameplayManager;

struct LevelRef {
    int mode, level;
};

void PrintTo(const LevelRef& r, std::ostream* out) {
    *out << "mode " << r.mode << " level " << r.level;
}

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFlyInLimit = 20.0;  // game seconds
constexpr double kDriveLimit = 120.0;

// Every level of the modes with levels of their own (mode 4 plays mode 0's).
std::vector<LevelRef> designedLevels() {
    std::vector<LevelRef> out;
    auto table = parkline::ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return out;
    for (int mode : {0, 1, 2, 5})
        for (int level = 1; level <= table.table->levelCount(mode); ++level)
            out.push_back({mode, level});
    return out;
}

// A good player beats the opponent by 10 to 40 per cent of the drive.
constexpr double kOpponentSlowest = 1.4, kOpponentFastest = 1.1;
constexpr double kOpponentLimit = 120.0;

class LevelDrive : public testing::TestWithParam<LevelRef> {};

TEST_P(LevelDrive, ReachesEveryBayWithoutAHit) {
    platform::Log::setConsole(false);
    const LevelRef ref = GetParam();
    testing_support::TestEngine t;
    GameplayManager* gm = testing_support::startDesignedLevel(t, ref.mode, ref.level, kFlyInLimit);
    ASSERT_NE(gm, nullptr) << "no running level";
    ASSERT_NE(gm->currentVehicle.get(), nullptr);
    ASSERT_GE(gm->totalParkingAreas, gm->AiMode ? 0 : 1);
    const bool race = gm->AiMode;
    // A race starts when the lights go green.
    for (int i = 0; race && i < 600 && gm->player.get()->kinematic(); ++i)
        t.frames(1);

    content_test::LevelAutopilot pilot(t.engine, *gm);
    const double start = t.engine.clock().time();
    int hitsLeft = gm->crash;
    std::string firstHit;
    while (!gm->MissionCompleted && t.engine.clock().time() - start < kDriveLimit) {
        pilot.steer();
        t.frames(1);
        // Checkpoints give hits back; a hit takes one, a graze included.
        if (gm->crash < hitsLeft && firstHit.empty()) {
            const auto* hit =
                gm->collidingObjects.empty() ? nullptr : gm->collidingObjects.back().get();
            firstHit = (hit ? hit->name() : std::string("?")) + " with " + pilot.describe();
        }
        hitsLeft = gm->crash;
    }
    pilot.release();
    const double driven = t.engine.clock().time() - start;
    RecordProperty("gameSeconds", std::to_string(driven));
    // Mechanisms on the way carried the car: every platform at its end
    // station, every elevator at the station it travels to.
    t.engine.forEachObject([](platform::GameObject& o) {
        if (auto* mp = o.getComponent<parkline::MovingPlatform>()) {
            ASSERT_TRUE(mp->platform && mp->EndPosition);
            EXPECT_LE(
                glm::distance(mp->platform.get()->position(), mp->EndPosition.get()->position()),
                parkline::MovingPlatform::kArrivedDistance)
                << o.name() << " did not carry the car";
        }
        if (auto* lift = o.getComponent<parkline::ElevatorController>()) {
            const auto* station = (lift->up ? lift->point2 : lift->point1).get();
            ASSERT_NE(station, nullptr);
            EXPECT_EQ(o.position(), station->position()) << o.name() << " did not carry the car";
        }
    });
    if (race) {
        EXPECT_EQ(gm->phase(), parkline::LevelPhase::Completed) << "the race was not won";
        // The opponent drives on to the line: how much slower than the drive was it?
        while (gm->position1st && t.engine.clock().time() - start < kOpponentLimit)
            t.frames(1);
        const double opponent = t.engine.clock().time() - start;
        RecordProperty("opponentSeconds", std::to_string(opponent));
        EXPECT_FALSE(gm->position1st) << "the opponent never reached the finish line";
        EXPECT_GE(opponent, kOpponentFastest * driven) << "opponent " << opponent << " s";
        EXPECT_LE(opponent, kOpponentSlowest * driven) << "opponent " << opponent << " s";
    }
    EXPECT_TRUE(gm->MissionCompleted)
        << "not finished after " << kDriveLimit << " s: " << pilot.describe();
    EXPECT_EQ(firstHit, "") << "hit";
    EXPECT_TRUE(gm->collidingObjects.empty()) << "objects hit: " << gm->collidingObjects.size();
}

INSTANTIATE_TEST_SUITE_P(Designed, LevelDrive, testing::ValuesIn(designedLevels()),
                         [](const testing::TestParamInfo<LevelRef>& info) {
                             return "mode" + std::to_string(info.param.mode) + "_level" +
                                    std::to_string(info.param.level);
                         });

}  // namespace
