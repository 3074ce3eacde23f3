/*
 * Loads the real game scene with chosen preferences, lets it run, and checks the offscreen frame
 * for variety, for the HUD controls and for the colour of the bay to park in. Expected places come
 * from the UI layout and the camera's projection. The HUD test compares a frame with the canvas on
 * against one with it off, which allows for whatever scenery lies behind a control.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "content/Scenes.h"
#include "platform/render/CameraView.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/OffscreenRenderer.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "tests/render/Picture.h"
#include "world/ParkingArea.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

using testing_support::Picture;

// Level 1 of the simple mode, past the camera's fly-in, drawn offscreen
// without a display.
struct GameSceneRender : ::testing::Test {
    static constexpr glm::ivec2 kSize{1280, 720};

    TestEngine t;
    std::unique_ptr<OffscreenRenderer> renderer;

    void SetUp() override {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        t.device.setResolution(kSize.x, kSize.y, false);
        parkline::Scenes::install(t.engine);
        // The preferences go in before the scene is loaded, so that it starts with this mode,
        // level and quality and not with stored or default ones.
        PrefStore& prefs = t.engine.prefs();
        state::keys::Mode.write(prefs, 0);
        state::keys::CurrentLevel.write(prefs, 1);
        state::keys::FirstTimeLevel.write(prefs, 1);
        state::keys::Quality.write(prefs, 2);
        t.engine.loadSceneNow("GameScene");
        t.engine.run(7.0);
        std::string error;
        renderer = OffscreenRenderer::open(t.engine, kSize, &error);
        if (!renderer) GTEST_SKIP() << "no GL context here: " << error;
        ASSERT_TRUE(renderer->renderer().ok());
    }
    Picture capture() { return {renderer->capture(), kSize}; }
};

}  // namespace

TEST_F(GameSceneRender, LevelIsAPicture) {
    const Picture p = capture();
    std::set<uint32_t> colours;
    // Every 61st pixel is sampled, about 15100 in all, with each channel cut to 32 levels so that
    // slight shading does not count as a new colour.
    for (size_t i = 0; i < p.rgba.size(); i += 4 * 61)
        colours.insert(uint32_t(p.rgba[i] >> 3) << 10 | uint32_t(p.rgba[i + 1] >> 3) << 5 |
                       uint32_t(p.rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(GameSceneRender, HudButtonsAreDrawnInTheirRectangles) {
    const Picture withHud = capture();
    GameObject* canvas = t.engine.findAny("Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto nodes = UiLayout::build(t.engine, glm::vec2(kSize));
    // The layout was built while the canvas was still on, so it matches the first frame. No engine
    // time is run between the two captures, so the scene behind the HUD stays the same.
    canvas->setActive(false);
    const Picture without = capture();
    int checked = 0;
    for (const char* name : {"PauseButton", "IndicatorButton", "speed0", "acceleration", "brake"}) {
        const UiNode* n = nullptr;
        // The search does not stop at a match: if two elements share a name, the last one is used.
        for (const UiNode& node : nodes)
            if (node.object->name() == name) n = &node;
        ASSERT_NE(n, nullptr) << name;
        const Image* img = n->object->getComponent<Image>();
        ASSERT_NE(img, nullptr) << name;
        const glm::vec4 c = img->color * n->tint;
        if (img->sprite.empty() || img->sprite == "rounded") {
            // Near a corner (clear of the label): the button's colour over the scene.
            const glm::vec2 inside = UiLayout::toScreen(*n, n->min + (n->max - n->min) * 0.12f);
            // Ordinary alpha blending: a channel of 0.2 in the scene under a button value of 1.0
            // with alpha 0.5 should read 0.6.
            const glm::vec3 expected = glm::mix(without.at(inside), glm::vec3(c), c.a);
            EXPECT_LT(glm::distance(withHud.at(inside), expected), 0.06f) << name;
        } else {
            // Drawn as a picture of the control: its middle covers the scene.
            const glm::vec2 centre = UiLayout::toScreen(*n, (n->min + n->max) * 0.5f);
            EXPECT_GT(glm::distance(withHud.at(centre), without.at(centre)), 0.1f) << name;
        }
        // Just outside it the scene shows as it is.
        const glm::vec2 outside = UiLayout::toScreen(*n, {n->min.x - 8, n->min.y + 8});
        // Picture::at clamps to the frame, so a point beyond the edge would read a border pixel
        // instead. Points still inside the element are left out too.
        if (outside.x > 0 && outside.y > 0 && !UiLayout::contains(*n, outside)) {
            // Another image may lie under this point and would rightly change the picture there.
            // The canvas itself is not counted as such a cover.
            bool covered = false;
            for (const UiNode& other : nodes)
                if (other.object != canvas && other.object->getComponent<Image>() &&
                    UiLayout::contains(other, outside))
                    covered = true;
            if (!covered) {
                EXPECT_LT(glm::distance(withHud.at(outside), without.at(outside)), 0.02f) << name;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

TEST_F(GameSceneRender, WaitingBayShowsItsColourWhereItIs) {
    // The bay the car must park in shows its border in its `active` colour.
    parkline::ParkingArea* bay = nullptr;
    t.engine.forEachObject([&](GameObject& o) {
        // An area qualifies when it is active in the tree and at least one of its lines has the
        // `active` colour; if several do, the last one visited is kept.
        if (auto* a = o.getComponent<parkline::ParkingArea>(); a && o.activeInTree())
            for (const auto& line : a->OuterLines)
                if (line.get() && line->color == a->active) bay = a;
    });
    ASSERT_NE(bay, nullptr);
    GameObject* cam = t.engine.findAny("camscript");
    ASSERT_NE(cam, nullptr);
    const auto* view = cam->getComponent<CameraView>();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& line : bay->OuterLines) {
        const auto s = view->project(line->object().position(), glm::vec2(kSize));
        ASSERT_TRUE(s.has_value());
        lo = glm::min(lo, *s);
        hi = glm::max(hi, *s);
    }
    // The box so far spans only the positions of the lines, so 6 pixels are added on each side to
    // take in their drawn width.
    lo -= glm::vec2(6);
    hi += glm::vec2(6);
    const Picture p = capture();
    const glm::vec3 colour(bay->active);
    auto matches = [&](glm::vec2 from, glm::vec2 to) {
        // Counts pixels near the colour. The limit of 0.45 is wide, out of a largest possible
        // distance of about 1.73, so a shaded line still matches.
        int n = 0;
        for (float y = from.y; y <= to.y; y += 1)
            for (float x = from.x; x <= to.x; x += 1)
                n += glm::distance(p.at({x, y}), colour) < 0.45f;
        return n;
    };
    EXPECT_GT(matches(lo, hi), 20);
    // The same-sized patch beside it has none of that colour.
    const glm::vec2 aside(hi.x - lo.x + 40, 0);
    // The shift is the box's width plus 40 pixels: a box from 100 to 300 is compared with one from
    // 340 to 540.
    EXPECT_EQ(matches(lo + aside, hi + aside), 0);
}
