/*
 * Checks two pieces of what is drawn over or around the game. The busy indicator is switched
 * through the device and must follow by the next frame, across a scene change and with game time
 * stopped. The frame fit is plain arithmetic, checked in both directions: from frame to window,
 * and from a window point back to the frame.
 */
#include <gtest/gtest.h>

#include "platform/render/FrameFit.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/TestEngine.h"

namespace {

using platform::BusyIndicator;
using platform::GameObject;

TEST(BusyIndicator, SpinsOverEveryScenePausedOrNotUntilStopped) {
    testing_support::TestEngine t;
    t.engine.setBuildList({{"a", nullptr}, {"b", nullptr}});
    t.engine.loadSceneNow("a");
    auto& busy = t.engine.addSystem<BusyIndicator>(t.engine);
    t.frames(2);
    EXPECT_EQ(busy.spinner(), nullptr);  // nothing until started
    t.device.startBusyIndicator();
    // Start and scene change fall in the same frame, so the spinner has to outlive the replacement
    // of the scene's objects.
    t.engine.loadScene("b");
    t.frames(1);
    GameObject* spinner = busy.spinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->activeInTree());
    t.engine.clock().setTimeScale(0);
    const auto before = spinner->localRotation();
    t.frames(5);
    EXPECT_NE(spinner->localRotation(), before);  // turns on real time
    // Being active is not enough: the spinner must also be among the nodes laid out for the
    // screen.
    const auto shown = platform::UiLayout::build(t.engine, {1280, 720});
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const platform::UiNode& n) { return n.object == spinner; }));
    t.device.stopBusyIndicator();
    t.frames(1);
    // Stopping hides the spinner and keeps the object, which is why the pointer taken earlier can
    // still be read.
    EXPECT_FALSE(spinner->activeInTree());
}

TEST(FrameFit, KeepsProportionsCentredAndMapsPointersBack) {
    struct Case {
        glm::ivec2 frame, window, origin, shown;
    };
    // The smaller ratio sets the scale. For 1024x576 in 1280x1024 that is 1.25, not 1.78, giving
    // 1280x720; the 304 rows left over are split into 152 above and below.
    const Case cases[] = {
        {{1600, 900}, {1920, 1080}, {0, 0}, {1920, 1080}},   // same shape: fills it
        {{1024, 576}, {1280, 1024}, {0, 152}, {1280, 720}},  // bars top and bottom
        {{1600, 900}, {2000, 900}, {200, 0}, {1600, 900}},   // bars at the sides
    };
    for (const Case& c : cases) {
        const auto f = platform::FrameFit::fit(c.frame, c.window);
        EXPECT_EQ(f.origin, c.origin);
        EXPECT_EQ(f.shown, c.shown);
        // In that second case the window centre (640, 512) loses the 152 rows and is divided by
        // 1.25, giving (512, 288). One pixel of rounding is allowed.
        const glm::vec2 centre = f.toFrame(glm::vec2(c.window) / 2.0f);
        EXPECT_NEAR(centre.x, c.frame.x / 2.0f, 1.0f);
        EXPECT_NEAR(centre.y, c.frame.y / 2.0f, 1.0f);
        const glm::vec2 corner = f.toFrame(glm::vec2(c.origin + c.shown));
        EXPECT_NEAR(corner.x, float(c.frame.x), 1.0f);
        EXPECT_NEAR(corner.y, float(c.frame.y), 1.0f);
    }
}

}  // namespace
