/*
 * Checks how progress in the puzzle levels is stored: levels reached, coins and skins, all kept in
 * a preference store passed in from outside. An in-memory store stands in for the real one, and a
 * variant of it notes whether each write happened inside an atomic group.
 */
#include <gtest/gtest.h>

#include "parkingjam/puzzle/JamProgress.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace {

// Records, for every write, whether it was made inside an atomic group.
class GroupWatch : public platform::MemoryPrefStore {
public:
    // A counter and not a flag, so that the end of a nested group would not mark the outer one as
    // finished.
    int depth = 0;
    std::vector<std::pair<std::string, bool>> writes;
    void setInt(std::string_view key, int32_t value) override {
        writes.push_back({std::string(key), depth > 0});
        MemoryPrefStore::setInt(key, value);
    }
    void atomically(const std::function<void()>& fn) override {
        ++depth;
        MemoryPrefStore::atomically(fn);
        --depth;
    }
};

// Level numbers count from 0 here, so finishing level 1 makes the reached level 2. The skip pays
// nothing, and the later replay of level 0 adds no coins.
TEST(JamProgress, FinishRaisesLevelAndPaysOnceInOneGroup) {
    GroupWatch prefs;
    jam::JamProgress p(prefs);
    EXPECT_EQ(p.recordFinish(0, 3), 30);
    EXPECT_EQ(p.recordFinish(1, 0), 0);  // a skip raises the level, pays nothing
    EXPECT_EQ(p.recordFinish(0, 2), 0);  // replaying a passed level
    EXPECT_EQ(p.levelReached(), 2);
    EXPECT_EQ(p.coins(), 30);
    ASSERT_EQ(prefs.writes.size(), 4u);
    for (const auto& [key, grouped] : prefs.writes) {
        // rfind with position 0 is a starts-with test.
        EXPECT_TRUE(key.rfind("pj", 0) == 0) << key;
        EXPECT_TRUE(grouped) << key << " written outside the group";
    }
}

TEST(JamProgress, SkinsAreBoughtWithCoinsAndWorn) {
    platform::MemoryPrefStore prefs;
    jam::JamProgress p(prefs);
    p.recordFinish(0, 3);
    p.recordFinish(1, 3);  // 60 coins
    EXPECT_TRUE(p.owns(0));
    EXPECT_FALSE(p.buySkin(2, 100)) << "not enough coins";
    EXPECT_FALSE(p.wearSkin(2)) << "not owned";
    EXPECT_TRUE(p.buySkin(2, 50));
    // 60 coins less the price of 50. Buying also puts the skin on, with no separate call to wear
    // it.
    EXPECT_EQ(p.coins(), 10);
    EXPECT_EQ(p.skin(), 2);
    EXPECT_FALSE(p.buySkin(2, 0)) << "already owned";
    EXPECT_TRUE(p.wearSkin(0));
    EXPECT_EQ(p.skin(), 0);
    EXPECT_TRUE(p.wearSkin(2));
}

}  // namespace
