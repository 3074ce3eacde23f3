// Mechanisms in the tiny gameplay scene: an elevator joined to the stations
// after it, and one whose speed could never bring it there refusing the level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/Log.h"
#include "tests/play/PlayFixture.h"
#include "world/ElevatorController.h"

using namespace play_test;
using parkline::LevelPhase;

namespace {

// Numbers outside the fixture's own catalogue; the constructor below registers a template for
// each.
constexpr int32_t kElevator = 385, kLower = 386, kUpper = 387;

// A parking level with an elevator added. The order of the records matters: the two stations come
// directly after the elevator, and that is how they are matched to it. The upper one stands at
// height 3.
struct LiftScene : PlayScene {
    explicit LiftScene(float speed)
        : PlayScene({{level({rec(Anchor, {0, 10, -20}), rec(Bay, {0, 0, 10}), rec(kElevator),
                             rec(kLower), rec(kUpper, {0, 3, 0})})}}) {
        // Captures the speed by value, since the template runs when the level is built, after the
        // constructor's parameter is gone.
        catalogue.add(kElevator, "lift", [speed](GameObject& r) {
            r.addComponent<parkline::ElevatorController>().movingSpeed = speed;
        });
        catalogue.add(kLower, "lower", [](GameObject&) {});
        catalogue.add(kUpper, "upper", [](GameObject&) {});
    }
    // Null when no elevator was built, so callers check before use.
    parkline::ElevatorController* lift() {
        return t.engine.findComponent<parkline::ElevatorController>(true);
    }
};

}  // namespace

TEST(LevelMechanisms, AnElevatorIsJoinedToTheStationsAfterIt) {
    LiftScene s(2.0f);
    s.startScene();
    auto* lift = s.lift();
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(lift->point1.get(), nullptr);
    ASSERT_NE(lift->point2.get(), nullptr);
    EXPECT_EQ(lift->point2.get()->position(), glm::vec3(0, 3, 0));
    s.untilRunning();
    EXPECT_EQ(s.gm->phase(), LevelPhase::Running);
}

TEST(LevelMechanisms, SpeedsThatNeverArriveRefuseTheLevel) {
    // NaN compares false with everything and infinity is greater than zero, so a plain `speed <=
    // 0` check would let these two through.
    for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(speed);
        platform::LogCapture log;
        LiftScene s(speed);
        s.startScene();
        EXPECT_EQ(s.gm->phase(), LevelPhase::Failed);
        EXPECT_TRUE(s.shown("MissionFailPanel"));
        EXPECT_TRUE(s.logged(
            log, "level \"level 1\": elevator \"lift\" (385): its speeds must be positive"));
        // Well beyond the roughly 3.9 s a playable level needs, so a late start would be noticed.
        s.seconds(6.0);
        EXPECT_EQ(s.gm->phase(), LevelPhase::Failed) << "no fly-in";
    }
}
