/*
 * Sends two events and reads the captured log back, checking the prefix, the level and the
 * replaced blanks.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "startup/CustomAnalytics.h"

TEST(CustomAnalytics, BlanksBecomeUnderscores) {
    platform::LogCapture log;
    startup::CustomAnalytics::eventMessage("simple_3_clear");
    // The blank at the end becomes an underscore too; nothing is trimmed.
    startup::CustomAnalytics::eventMessage("level 2 done ");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Analytics: simple_3_clear");
    EXPECT_EQ(log.lines()[1].text, "Analytics: level_2_done_");
    EXPECT_EQ(log.lines()[1].level, platform::LogLevel::Info);
}
