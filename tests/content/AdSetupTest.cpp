// How a run gets its advertising: settings files, --ads off, the promotion.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdObjects.h"
#include "ads/AdsCallerManager.h"
#include "content/AdSetup.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/log/Log.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::AdSetup;

TEST(AdSetup, ABrokenSettingsFileRunsTheGameWithoutAdvertising) {
    platform::test::TempDir dir;
    const auto file = (dir.path / "mine.json").string();
    std::ofstream(file) << "{\n  \"load_delay\": 1,\n  \"fill\": \"ready\"\n}\n";
    testing_support::TestEngine t;
    platform::LogCapture log;
    EXPECT_EQ(AdSetup::forPlay(t.engine, file), nullptr);
    EXPECT_EQ(platform::AdServiceHost::of(t.engine), nullptr);
    EXPECT_FALSE(parkline::AdObjects::ensure(t.engine));
    // One problem must give exactly one line, and it must name the file, the line and the key so
    // that the player can mend it.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Error);
    for (const char* part : {"mine.json", "line 3", "\"fill\""})
        EXPECT_NE(line.find(part), std::string::npos) << line;
}

TEST(AdSetup, OffMeansNoServiceAndTheShippedSettingsLoad) {
    testing_support::TestEngine off, shipped;
    EXPECT_EQ(AdSetup::forPlay(off.engine, AdSetup::off), nullptr);
    platform::LocalAdService* s = AdSetup::forPlay(shipped.engine, "");
    ASSERT_NE(s, nullptr);
    // The shipped settings leave the outcome of a rewarded advertisement to the player, where
    // tests fix it with Watch or CloseEarly.
    EXPECT_EQ(s->config().rewardedAction, platform::LocalAdConfig::Action::Player);
    EXPECT_TRUE(parkline::AdObjects::ensure(shipped.engine));
    EXPECT_NE(parkline::AdsCallerManager::Instance(), nullptr);
}

TEST(AdSetup, ThePromotionIsSomethingThePlayerHasNotGot) {
    testing_support::TestEngine t;
    // The comparison stores 1 for nine vehicles and 0 for number 4. Below, the mode keys count
    // from 1, so index 4 is "mode5".
    for (int n = 1; n <= 10; ++n)
        t.prefs.setInt("Vehicle" + std::to_string(n), n != 4);
    for (int m : {2, 3, 6})
        t.prefs.setInt("mode" + std::to_string(m), 1);
    // Vehicle 4 and mode index 4 ("mode5") are all that is left.
    EXPECT_EQ(AdSetup::promo(t.prefs, 0).headline, "The Estate is waiting");
    EXPECT_EQ(AdSetup::promo(t.prefs, 1).headline, "Steering mode awaits");
    // The second argument picks from what is left and wraps round: with two candidates, 2 gives
    // the same one as 0.
    EXPECT_EQ(AdSetup::promo(t.prefs, 2).headline, "The Estate is waiting");
    t.prefs.setInt("Vehicle4", 1);
    t.prefs.setInt("mode5", 1);
    // With nothing left to offer, the promotion falls back to the game's own name.
    EXPECT_EQ(AdSetup::promo(t.prefs, 0).headline, "Parkline");
}

}  // namespace
