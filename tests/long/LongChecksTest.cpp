// The long runs of the checks that stay (CTest label "long"; CI skips them):
//   ctest -L long
#include <gtest/gtest.h>

#include "tests/content/MutationFuzz.h"
#include "tests/content/Soak.h"
#include "tests/platform/KillHarness.h"

TEST(Long, ThousandWriterKills) {
    killing::checkWriters(1001, 1000);
}

TEST(Long, HundredTwentyGameKills) {
    killing::checkGames(1002, 120);
}

TEST(Long, FiveThousandMutationsOfEachKind) {
    constexpr uint64_t kSeed = 1003;
    const fuzz::Tally t = fuzz::run(kSeed, 5000, 1200);
    std::printf("fuzz: seed %llu, %d trials (%d accepted, %d refused), %zu problems, %.1f s\n",
                static_cast<unsigned long long>(kSeed), t.trials, t.accepted, t.refused,
                t.problems.size(), t.seconds);
    for (const auto& p : t.problems)
        ADD_FAILURE() << p;
}

// 1,000 changes; the object count flat and, on a build without
// AddressSanitizer (whose quarantine keeps freed memory), the peak resident
// size after 50 and after 1,000 changes within 5 %.
TEST(Long, ThousandLevelChanges) {
    const soak::Result r = soak::run(1000 / soak::kChangesPerCycle);
    ASSERT_EQ(r.error, "");
    const size_t at50 = 50 / soak::kChangesPerCycle - 1;
    const long early = r.peakKib[at50], late = r.peakKib.back();
    std::printf("soak: %zu changes, objects %zu..%zu, peak RSS %ld KiB at 50, %ld KiB at 1000\n",
                r.objects.size() * soak::kChangesPerCycle,
                *std::min_element(r.objects.begin() + 1, r.objects.end()),
                *std::max_element(r.objects.begin() + 1, r.objects.end()), early, late);
    for (size_t c = 2; c < r.objects.size(); ++c)
        ASSERT_EQ(r.objects[c], r.objects[1]) << "after cycle " << c;
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LE(late, early + early / 20);
#endif
}
