// Kill -9 at random moments, bounded for every run; tests/long runs many more.
#include "tests/platform/KillHarness.h"

TEST(Killed, WritersAtRandomMomentsLoseNoAcknowledgedWrite) {
    constexpr uint64_t kSeed = 7;
    killing::Tally t;
    killing::killWriters(kSeed, 60, 400, t);
    killing::report("writers", kSeed, t);
}

TEST(Killed, TheGameMidPlayLeavesASoundStore) {
    constexpr uint64_t kSeed = 11;
    killing::Tally t;
    killing::killGames(kSeed, 4, t);
    killing::report("games", kSeed, t);
}
