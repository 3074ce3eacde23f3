// The menu's reward dispatch: a recorded reward ("RewardWatch" 1) is handed
// to the offer that set `RewardStatus`, and to nothing else.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "menu/MenuManager.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::MenuManager;

// Each case builds its own engine, so every status starts from 1000 coins with none of the seven
// option keys set. Status 2 adds 500 coins, 3 to 9 each mark one option as owned, and 0, 10 and 11
// change neither coins nor options.
TEST(RewardDispatch, EachRewardKindGrantsItsOwnOffer) {
    struct Case {
        int status;
        std::string granted;  // the key that becomes 1 (option 2 of vehicle 5), "" for none
        int coins;            // coins after the grant
    };
    const Case cases[] = {
        {2, "", 1500},
        {3, "vehicle5bodycolor2", 1000},
        {4, "vehicle5rimcolor2", 1000},
        {5, "vehicle5windowcolor2", 1000},
        {6, "vehicle5calipercolor2", 1000},
        {7, "vehicle5spoilercolor2", 1000},
        {8, "vehicle5cambersetting2", 1000},
        {9, "vehicle5suspensionsetting2", 1000},
        {10, "", 1000},
        {0, "", 1000},
        {11, "", 1000},
    };
    const char* families[] = {"bodycolor",    "rimcolor",      "windowcolor",      "calipercolor",
                              "spoilercolor", "cambersetting", "suspensionsetting"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        testing_support::TestEngine t;
        t.prefs.setInt("FirstTime", 1);
        t.prefs.setInt("TotalCoins", 1000);
        t.prefs.setInt("Vehicle5", 1);
        t.prefs.setInt("currentvehicle", 5);
        parkline::Scenes::install(t.engine);
        t.engine.loadSceneNow("MainMenu");
        t.frames(1);
        MenuManager& m = *t.engine.findComponent<MenuManager>(true);
        // Pointers to members let one loop put option 2 in all seven selections. Whichever family
        // the status picks, the key it writes then ends in 2.
        for (int MenuManager::*current :
             {&MenuManager::currentbodycolor, &MenuManager::currentwindocolor,
              &MenuManager::currentrimcolor, &MenuManager::currentcalipercolor,
              &MenuManager::currentspoilercolor, &MenuManager::currentcambersetting,
              &MenuManager::currentsuspensionsettings})
            m.*current = 2;
        // Status and flag are both in place before the next frame runs, so the dispatch never sees
        // one without the other.
        m.RewardStatus = c.status;
        t.prefs.setInt("RewardWatch", 1);
        t.frames(5);
        // The flag is cleared for every status, also for those that grant nothing.
        EXPECT_EQ(t.prefs.getInt("RewardWatch"), 0);
        EXPECT_EQ(t.prefs.getInt("TotalCoins"), c.coins);
        // Checking all seven families catches a grant that lands on a second one: for status 3
        // only vehicle5bodycolor2 may read 1.
        for (const char* f : families) {
            const std::string key = std::string("vehicle5") + f + "2";
            EXPECT_EQ(t.prefs.getInt(key), key == c.granted) << key;
            // The key without the option number holds the chosen option, so a granted option is
            // also selected.
            EXPECT_EQ(t.prefs.getInt(std::string("vehicle5") + f), key == c.granted ? 2 : 0);
        }
        EXPECT_EQ(m.RewardStatus, c.status);  // kept after the grant
    }
}

}  // namespace
