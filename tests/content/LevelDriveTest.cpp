// Every designed level can be driven: from the spawn, along the lanes and into
// each bay in turn, with the driving controls only, and without a single hit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "tests/content/LevelAutopilot.h"
#include "tests/platform/TestEngine.h"
#include "tests/play/DesignedLevelStart.h"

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

std::vector<LevelRef> designedLevels() {
    std::vector<LevelRef> out;
    for (int mode = 0; mode <= 2; ++mode)
        for (int level = 1; level <= 5; ++level)
            out.push_back({mode, level});
    return out;
}

class LevelDrive : public testing::TestWithParam<LevelRef> {};

TEST_P(LevelDrive, ReachesEveryBayWithoutAHit) {
    platform::Log::setConsole(false);
    const LevelRef ref = GetParam();
    testing_support::TestEngine t;
    GameplayManager* gm = testing_support::startDesignedLevel(t, ref.mode, ref.level, kFlyInLimit);
    ASSERT_NE(gm, nullptr) << "no running level";
    ASSERT_NE(gm->currentVehicle.get(), nullptr);
    ASSERT_GE(gm->totalParkingAreas, 1);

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
    RecordProperty("gameSeconds", std::to_string(t.engine.clock().time() - start));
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
