// The completion rule on its own: which level numbers wait 1 s (online, a
// multiple of showInterstitialAfterLevels; 0 counts the level number itself
// as the remainder) before the clear event and the 2 s to the panel.
#include <gtest/gtest.h>

#include "parkingjam/ParkingjamMnager.h"
#include "platform/log/Log.h"
#include "tests/platform/TestEngine.h"

namespace {

// Each case runs in its own engine, and frames are counted at 60 a second, so every wait is
// checked from both sides of its limit.
TEST(ParkingjamMnager, CompletionPausesOnMultiplesWhenOnline) {
    struct Case {
        int every, level;
        bool online, pauses;
    };
    // With every = 3, level 9 leaves remainder 0 and pauses, while level 4 leaves 1 and does not;
    // offline, even level 3 goes straight on. With every = 0, level 5 keeps remainder 5 and level
    // 0 pauses.
    const Case cases[] = {
        {3, 3, true, true}, {3, 9, true, true},  {3, 4, true, false}, {3, 3, false, false},
        {1, 7, true, true}, {0, 5, true, false}, {0, 0, true, true},  {5, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every) + ", level " + std::to_string(c.level));
        testing_support::TestEngine t;
        // The capture is new for each case because two of them use level 3 and look for the same
        // clear line.
        platform::LogCapture log;
        t.device.online = c.online;
        parkline::ParkingjamMnager* made = nullptr;
        platform::GameObject* shown = nullptr;
        t.engine.construct([&] {  // the fields are set before the controller wakes
            made = &t.engine.createObject("ParkingjamMnager")
                        .addComponent<parkline::ParkingjamMnager>();
            shown = &t.engine.createObject("CompletePanel");
            made->CompletePanel = shown->ref();
            made->showInterstitialAfterLevels = c.every;
        });
        auto& pm = *made;
        auto& panel = *shown;
        t.frames(1);
        EXPECT_FALSE(panel.activeSelf());
        pm.levelno = c.level;
        pm.CompleteLevel();
        const std::string clear = "Analytics: parkinhjam_" + std::to_string(c.level) + "_clear";
        // functionNo stands at 1 while the pause runs and is back at 0 once the clear event is
        // out. Without a pause the event is logged before CompleteLevel returns.
        EXPECT_EQ(pm.functionNo, c.pauses ? 1 : 0);
        EXPECT_EQ(log.contains(clear), !c.pauses);
        t.frames(61);  // just past 1 s
        EXPECT_TRUE(log.contains(clear));
        EXPECT_EQ(pm.functionNo, 0);
        // The panel is due 120 frames after completion, or 180 with the pause. This stops at 61 +
        // 58 = 119 or 61 + 118 = 179, and the next 4 frames cross the mark.
        t.frames(c.pauses ? 60 + 58 : 58);  // short of the panel
        EXPECT_FALSE(panel.activeSelf());
        t.frames(4);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(pm.activeBannerInt, 2);
    }
}

TEST(ParkingjamMnager, NoInternetNoticeLastsTwoSecondsFromTheLastCall) {
    testing_support::TestEngine t;
    parkline::ParkingjamMnager* made = nullptr;
    platform::GameObject* shown = nullptr;
    t.engine.construct([&] {
        made =
            &t.engine.createObject("ParkingjamMnager").addComponent<parkline::ParkingjamMnager>();
        shown = &t.engine.createObject("InternetNotAvailable");
        made->InternetNotAvailable = shown->ref();
    });
    auto& pm = *made;
    auto& notice = *shown;
    t.frames(1);
    EXPECT_FALSE(notice.activeSelf());
    pm.noInternet();
    t.frames(90);
    // The second call comes 1.5 s into the first notice. After 90 more frames the first call is 3
    // s old and the notice still shows, so the earlier hide must not fire; 130 frames after the
    // second call it is gone.
    pm.noInternet();
    t.frames(90);
    EXPECT_TRUE(notice.activeSelf());
    t.frames(40);
    EXPECT_FALSE(notice.activeSelf());
}

}  // namespace
