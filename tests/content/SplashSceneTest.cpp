#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "tests/platform/TestEngine.h"

namespace {

struct ResolutionCase {
    int memoryMb;
    int width, height;     // the native screen
    int renderW, renderH;  // what the game draws at
};

// Above 4000 MB the table applies to the native size; at or below, to the
// size scaled by 0.8.
const ResolutionCase kCases[] = {
    {8000, 1920, 1080, 1600, 900},  {4001, 1920, 1080, 1600, 900},  {4000, 1920, 1080, 1920, 1080},
    {4000, 1600, 900, 1024, 576},   {3000, 2400, 1350, 1600, 900},  {2048, 3200, 1800, 1920, 1080},
    {8000, 1280, 720, 1024, 576},   {4000, 1280, 720, 1280, 720},   {8000, 2560, 1440, 1920, 1080},
    {4000, 2560, 1440, 2560, 1440}, {8000, 2340, 1080, 2340, 1080}, {2000, 2340, 1080, 2340, 1080},
    {0, 1600, 900, 1024, 576},
};

TEST(SplashScene, RenderResolutionFollowsTheScreenAndMemoryTable) {
    for (const ResolutionCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.memoryMb << " MB, " << c.width << "x" << c.height);
        testing_support::TestEngine t;
        t.device.systemMemoryMb = c.memoryMb;
        t.device.setResolution(c.width, c.height, false);
        int windowChanges = 0;
        t.device.onResolutionChange = [&](const platform::ScreenMode&) { ++windowChanges; };
        parkline::Scenes::install(t.engine);
        t.engine.loadSceneNow("splash");
        t.frames(1);
        const platform::ScreenMode r = t.device.renderResolution();
        EXPECT_EQ(r.width, c.renderW);
        EXPECT_EQ(r.height, c.renderH);
        // The window and the monitor are never touched.
        EXPECT_EQ(windowChanges, 0);
        EXPECT_EQ(t.device.screen().width, c.width);
        EXPECT_EQ(t.device.screen().height, c.height);
    }
}

}  // namespace
