// Every designed level can be driven: from the spawn, along the lanes and into
// each bay in turn, with the driving controls only, and without a single hit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/GameScene.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "tests/content/LevelAutopilot.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::GameplayManager;
using parkline::LevelPhase;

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
    t.device.online = false;
    t.prefs.setInt("mode", ref.mode);
    t.prefs.setInt("CurrentLevel", ref.level);
    t.prefs.setInt("hits", 4);
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    auto* gm = t.engine.findComponent<GameplayManager>(true);
    ASSERT_NE(gm, nullptr);
    for (double s = 0; s < kFlyInLimit && gm->phase() != LevelPhase::Running; s += kFrame)
        t.frames(1);
    ASSERT_EQ(gm->phase(), LevelPhase::Running) << "the fly-in did not end";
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
