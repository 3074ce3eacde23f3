// The level's side of a paid-out rewarded advertisement: the every-fifth-frame
// poll of "RewardWatch" skips the level once.
#include <gtest/gtest.h>

#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

TEST(LevelAds, ARecordedRewardSkipsTheLevelOnTheNextFifthFrame) {
    PlayScene s({{parkingLevel(1), parkingLevel(1)}});
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    while (s.t.engine.clock().frameCount() % 5 != 0)
        s.t.frames(1);
    s.t.prefs.setInt("RewardWatch", 1);
    s.t.frames(4);  // frames 1 to 4 after a multiple of five: not looked at
    EXPECT_EQ(s.t.prefs.getInt("RewardWatch"), 1);
    EXPECT_EQ(s.t.prefs.getInt("CurrentLevel"), 1);
    s.t.frames(1);
    EXPECT_EQ(s.t.prefs.getInt("RewardWatch"), 0);
    EXPECT_EQ(s.t.prefs.getInt("CurrentLevel"), 2);
    EXPECT_EQ(s.t.prefs.getInt("mode1UnlockLevels"), 2);
    s.seconds(2);
    EXPECT_EQ(s.gm->currentLevel, 2);  // built once, not skipped again
}

}  // namespace
}  // namespace play_test
