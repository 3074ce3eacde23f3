// The mutation fuzzer, bounded for every run; tests/long runs it far longer.
#include "tests/content/MutationFuzz.h"

TEST(MutationFuzz, DataFilesAndScenariosSurviveMutation) {
    constexpr uint64_t kSeed = 20261224;
    const fuzz::Tally t = fuzz::run(kSeed, 200, 60);
    RecordProperty("trials", t.trials);
    RecordProperty("refused", t.refused);
    std::printf("fuzz: seed %llu, %d trials (%d accepted, %d refused), %zu problems, %.1f s\n",
                static_cast<unsigned long long>(kSeed), t.trials, t.accepted, t.refused,
                t.problems.size(), t.seconds);
    EXPECT_GT(t.refused, 0);
    for (const auto& p : t.problems)
        ADD_FAILURE() << p;
}
