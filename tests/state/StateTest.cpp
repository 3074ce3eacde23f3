/*
 * Pins down the exact names of the stored keys and the rules of level progress. Saved games are
 * found by these strings, so a changed name would lose what a player has stored. The progress
 * tests prepare a memory store, call one function and read the keys back, some of them building on
 * values left by earlier steps.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/prefs/MemoryPrefStore.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"
#include "state/Progress.h"
#include "state/VehicleKeys.h"

using namespace state;

TEST(StateKeys, CompositeKeysAreConcatenatedWithoutSeparators) {
    struct Case {
        std::string built, expected;
    };
    // Vehicle numbers go into the key as they are, while mode numbers go in raised by one: mode 0
    // is stored under "mode1UnlockLevels".
    const Case cases[] = {
        {VehicleKeys::optionOwned(3, Family::Rim, 2), "vehicle3rimcolor2"},
        {VehicleKeys::selected(10, Family::Suspension), "vehicle10suspensionsetting"},
        {VehicleKeys::selected(0, Family::Body), "vehicle0bodycolor"},
        {VehicleKeys::optionOwned(1, Family::Camber, 0), "vehicle1cambersetting0"},
        {VehicleKeys::owned(7), "Vehicle7"},
        {VehicleKeys::adsWatched(4), "VehicleAds4"},
        {ModeKeys::unlockLevels(0), "mode1UnlockLevels"},
        {ModeKeys::unlockLevels(5), "mode6UnlockLevels"},
        {ModeKeys::open(1), "mode2"},
        {ModeKeys::open(6), "mode7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// A set drops duplicates, so its size equals the number of entries only if no two are alike. Two
// equal words or names would make two settings share one stored value.
TEST(StateKeys, SevenDistinctFamilyWordsAndUniqueGlobalKeys) {
    std::set<std::string_view> words;
    for (Family f : kFamilies)
        words.insert(VehicleKeys::familyWord(f));
    EXPECT_EQ(words.size(), 7u);
    EXPECT_TRUE(words.count("windowcolor") && words.count("calipercolor") &&
                words.count("spoilercolor"));
    std::set<std::string_view> names;
    for (const auto& k : keys::all)
        names.insert(k.name);
    EXPECT_EQ(names.size(), keys::all.size());
}

TEST(Progress, UnlockRaisesOnlyFromTheHighestLevel) {
    platform::MemoryPrefStore prefs;
    prefs.setInt("mode1UnlockLevels", 4);
    EXPECT_FALSE(Progress::unlockAfter(prefs, 0, 2));  // an earlier level again
    EXPECT_EQ(prefs.getInt("mode1UnlockLevels"), 4);
    // Level 4 is the highest one open, so finishing it opens level 5. Finishing level 2 above
    // changed nothing.
    EXPECT_TRUE(Progress::unlockAfter(prefs, 0, 4));
    EXPECT_EQ(prefs.getInt("mode1UnlockLevels"), 5);
    EXPECT_TRUE(Progress::unlockAfter(prefs, 4, 1));  // absent key reads 0
    EXPECT_EQ(prefs.getInt("mode5UnlockLevels"), 2);
    EXPECT_FALSE(Progress::unlockAfter(prefs, 3, 9));  // mode 3 has no key
    EXPECT_FALSE(prefs.hasKey("mode4UnlockLevels"));
    prefs.setInt("mode2UnlockLevels", 3);
    prefs.setInt("mode3UnlockLevels", 2);
    prefs.setInt("mode6UnlockLevels", 50);  // not counted
    // The total is 5 + 3 + 2 = 10; the 50 stored under mode 6 would stand out if it were added.
    EXPECT_EQ(Progress::recountCompleted(prefs), 10);
    EXPECT_EQ(prefs.getInt("TotalLevelCompleted"), 10);
}

// The store holds the number to show next, and a normal call stores one more than it showed. The
// wrapping call stores 0 instead of 1, which is why picture 0 comes twice in a row.
TEST(Progress, LoadingPictureCyclesAndWraps) {
    platform::MemoryPrefStore prefs;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i)
        shown.push_back(Progress::nextLoadingPicture(prefs, 3));
    // 0,1,2 then the stored 3 (= count) shows 0 and stores 0, then 0 again.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 0}));
    prefs.setInt("loadingscene", -4);  // damaged value: never an index below 0
    EXPECT_EQ(Progress::nextLoadingPicture(prefs, 3), 0);
    EXPECT_EQ(prefs.getInt("loadingscene"), 0);
}
