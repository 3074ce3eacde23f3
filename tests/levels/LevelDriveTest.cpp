// Every shipped level can be driven: from the spawn, along the lanes and into
// each bay in turn (or over the finish line first), with the driving controls
// only, without a single hit and within the level's time budget. Prints per
// level the time, route length, hits and the tightest clearance to a solid.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "content/LevelRun.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"
#include "play/LevelPhase.h"
#include "play/PlayerScript.h"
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

// Every level of every driving mode, races included.
std::vector<LevelRef> designedLevels() {
    std::vector<LevelRef> out;
    auto table = parkline::ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return out;
    for (int mode : {0, 1, 2, 4, 5})
        for (int level = 1; level <= table.table->levelCount(mode); ++level)
            out.push_back({mode, level});
    return out;
}

class LevelDrive : public testing::TestWithParam<LevelRef> {};

TEST_P(LevelDrive, ReachesEveryBayWithoutAHit) {
    platform::Log::setConsole(false);
    const LevelRef ref = GetParam();
    parkline::LevelRun run(ref.mode, ref.level);
    GameplayManager* gm = run.manager();
    ASSERT_NE(gm, nullptr) << "mode " << ref.mode << " level " << ref.level << " did not start";
    ASSERT_GE(gm->totalParkingAreas, gm->AiMode ? 0 : 1);
    const bool race = gm->AiMode;
    const parkline::LevelMeasures m = run.drive();
    std::printf("%s\n", m.line().c_str());
    RecordProperty("gameSeconds", std::to_string(m.seconds));
    RecordProperty("pathMetres", std::to_string(m.pathLength));
    RecordProperty("tightestMetres", std::to_string(m.clearance));
    auto& engine = run.engine();
    const double driven = m.seconds;
    // Mechanisms on the way carried the car: every platform at its end
    // station, every elevator at the station it travels to.
    engine.forEachObject([](platform::GameObject& o) {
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
        // The opponent drove on to the line: how much slower than the drive was it?
        const double opponent = m.opponent;
        RecordProperty("opponentSeconds", std::to_string(opponent));
        EXPECT_FALSE(gm->position1st) << "the opponent never reached the finish line";
        EXPECT_GT(opponent, 0);
        EXPECT_GE(opponent, parkline::LevelRun::kOpponentFastest * driven)
            << "opponent " << opponent << " s";
        EXPECT_LE(opponent, parkline::LevelRun::kOpponentSlowest * driven)
            << "opponent " << opponent << " s";
    }
    EXPECT_TRUE(m.passed()) << m.line();
    EXPECT_TRUE(gm->collidingObjects.empty()) << "objects hit: " << gm->collidingObjects.size();
}

INSTANTIATE_TEST_SUITE_P(Designed, LevelDrive, testing::ValuesIn(designedLevels()),
                         [](const testing::TestParamInfo<LevelRef>& info) {
                             return "mode" + std::to_string(info.param.mode) + "_level" +
                                    std::to_string(info.param.level);
                         });

}  // namespace
