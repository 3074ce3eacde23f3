// Kill -9 at random moments, bounded for every run; tests/long runs many more.
#include "tests/platform/KillHarness.h"

TEST(Killed, WritersAtRandomMomentsLoseNoAcknowledgedWrite) {
    killing::checkWriters(7, 60);
}

TEST(Killed, TheGameMidPlayLeavesASoundStore) {
    killing::checkGames(11, 4);
}
