/*
 * Draws the demo scene into an offscreen frame and checks the pixels that come back. UiLayout says
 * where a HUD element lies and CameraView where a point of the world lands, so the tests look up
 * colours at computed places instead of comparing whole pictures. The fixture builds the scene,
 * runs a few frames and only then opens the renderer; where no GL context can be had, the tests
 * are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/render/CameraView.h"
#include "platform/testsupport/DemoScene.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/OffscreenRenderer.h"
#include "tests/platform/TestEngine.h"
#include "tests/render/Picture.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

using testing_support::Picture;

// Renders the demo scene offscreen, without a display.
struct RenderFixture : ::testing::Test {
    // Device, renderer, UI layout and projection all use this size, so a computed screen point is
    // also a pixel of the frame.
    static constexpr glm::ivec2 kSize{1280, 720};

    TestEngine t;
    DemoScene scene;
    std::unique_ptr<OffscreenRenderer> renderer;

    void SetUp() override {
        unsetenv("DISPLAY");
        // Must be set before the renderer opens, because SDL picks its video driver from the
        // environment when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        t.device.setResolution(kSize.x, kSize.y, false);
        scene = DemoScene::build(t.engine, {});
        t.frames(10);
        std::string error;
        renderer = OffscreenRenderer::open(t.engine, kSize, &error);
        // A skip in SetUp also keeps the test body from running, so the tests can use `renderer`
        // without a null check.
        if (!renderer) GTEST_SKIP() << "no GL context here: " << error;
        ASSERT_TRUE(renderer->renderer().ok());
    }
    Picture capture(int quality = 3) {
        renderer->renderer().setQuality(quality);
        return {renderer->capture(), kSize};
    }
    // The result points into `nodes`, which must outlive it. An unknown name fails the test and
    // yields the first node, so the list must not be empty.
    const UiNode& node(const std::vector<UiNode>& nodes, const char* name) {
        for (const UiNode& n : nodes)
            if (n.object->name() == name) return n;
        ADD_FAILURE() << "no UI element " << name;
        return nodes.front();
    }
};

float distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

}  // namespace

TEST_F(RenderFixture, FrameIsAPictureNotOneColour) {
    for (int quality : {0, 3, 5}) {
        const Picture p = capture(quality);
        std::set<uint32_t> colours;
        // Every 97th pixel is sampled, about 9500 in all. Keeping 5 bits per channel makes nearly
        // equal shades count as one colour.
        for (size_t i = 0; i < p.rgba.size(); i += 4 * 97)
            colours.insert(uint32_t(p.rgba[i] >> 3) << 10 | uint32_t(p.rgba[i + 1] >> 3) << 5 |
                           uint32_t(p.rgba[i + 2] >> 3));
        EXPECT_GT(colours.size(), 200u) << "quality " << quality;
        // Sky at the top middle, between the HUD's pills.
        const glm::vec3 sky = p.at({640, 8});
        EXPECT_GT(sky.b, sky.r) << "quality " << quality;
    }
}

TEST_F(RenderFixture, HudButtonsAreDrawnInTheirRectangles) {
    const Picture p = capture();
    const auto nodes = UiLayout::build(t.engine, glm::vec2(kSize));
    struct Case {
        const char* name;
        glm::vec3 colour;  // the button's tint near its top edge
    };
    for (const Case& c :
         {Case{"pauseBtn", {1.0f, 0.55f, 0.1f}}, Case{"cameraBtn", {0.2f, 0.55f, 0.95f}},
          Case{"DButton", {0.25f, 0.78f, 0.3f}}}) {
        const UiNode& n = node(nodes, c.name);
        const glm::vec2 top =
            UiLayout::toScreen(n, {(n.min.x + n.max.x) / 2, n.min.y + (n.max.y - n.min.y) * 0.15f});
        EXPECT_LT(distance(p.at(top), c.colour), 0.15f) << c.name;
        // Just outside its rectangle the picture is something else.
        const glm::vec2 outside = UiLayout::toScreen(n, {n.max.x + 6, (n.min.y + n.max.y) / 2});
        EXPECT_GT(distance(p.at(outside), c.colour), 0.2f) << c.name;
    }
    // The steering wheel's dark rim left of its centre.
    const UiNode& wheel = node(nodes, "steeringWheel");
    // Measured from the centre, the edge is at half the width, so 0.41 lies 82 % of the way out.
    const glm::vec3 rim =
        p.at(UiLayout::toScreen(wheel, {-0.41f * (wheel.max.x - wheel.min.x), 0}));
    EXPECT_LT(rim.r + rim.g + rim.b, 0.9f);
}

TEST_F(RenderFixture, BayColourShowsAtTheBaysProjectedPosition) {
    const Picture p = capture();
    auto* camera = scene.mainCamera.get()->getComponent<CameraView>();
    // The bay's inner area (2.8 x 5.2 m) on the screen.
    const Pose bay = scene.bay.get()->worldPose();
    // Starting from extremes, the first corner replaces both; the four together give the bay's
    // bounding box on the screen.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec3 corner : {glm::vec3(-1.2f, 0, -2.4f), glm::vec3(1.2f, 0, -2.4f),
                             glm::vec3(-1.2f, 0, 2.4f), glm::vec3(1.2f, 0, 2.4f)}) {
        const auto s = camera->project(bay.transformPoint(corner), glm::vec2(kSize));
        ASSERT_TRUE(s.has_value());
        lo = glm::min(lo, *s);
        hi = glm::max(hi, *s);
    }
    ASSERT_GT(hi.x - lo.x, 20.0f);
    // Inside it, green dominates (its fill over grey asphalt); the arrow and
    // the lines take the rest.
    auto greenShare = [&](glm::vec2 from, glm::vec2 to) {
        int green = 0, total = 0;
        for (float y = from.y; y <= to.y; y += 1)
            for (float x = from.x; x <= to.x; x += 1) {
                const glm::vec3 c = p.at({x, y});
                ++total;
                // Green has to lead clearly: (0.3, 0.5, 0.35) counts, since 0.5 exceeds 0.42 and
                // 0.43, while an even grey does not.
                if (c.g > c.r + 0.12f && c.g > c.b + 0.08f) ++green;
            }
        return float(green) / float(std::max(total, 1));
    };
    // Seen in perspective the bay does not fill its bounding box, so 15 % is cut off each side.
    const glm::vec2 margin = (hi - lo) * 0.15f;
    EXPECT_GT(greenShare(lo + margin, hi - margin), 0.45f);
    // The same-sized patch of lane below it is not green.
    const glm::vec2 down(0, (hi.y - lo.y) * 2.0f);
    // Moved down by two box heights, the patch keeps one height of distance from the bay.
    EXPECT_LT(greenShare(lo + margin + down, hi - margin + down), 0.05f);
}

TEST_F(RenderFixture, ScreenshotIsWrittenAsPng) {
    const auto path = std::filesystem::path(PARKLINE_BINARY_DIR) / "test-output" / "demo.png";
    // Removed first, so that a picture from an earlier run cannot pass the checks.
    std::filesystem::remove(path);
    ASSERT_TRUE(OffscreenRenderer::writePng(path.string(), renderer->capture(), kSize));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file begins with a non-text byte, followed by these three letters.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
}
