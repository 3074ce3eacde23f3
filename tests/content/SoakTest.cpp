// A short soak for every run (also under the sanitizers); tests/long runs
// 1,000 changes and compares peak memory.
#include <gtest/gtest.h>

#include "tests/content/Soak.h"

TEST(Soak, LevelChangesKeepTheObjectCountFlat) {
    const soak::Result r = soak::run(8);  // 40 changes
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.objects.size(), 8u);
    for (size_t c = 2; c < r.objects.size(); ++c)
        EXPECT_EQ(r.objects[c], r.objects[1]) << "after cycle " << c;
}
