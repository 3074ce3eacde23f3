#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// A 1920x1080 canvas on a 1280x720 screen (scale 2/3), built in code.
struct UiFixture : ::testing::Test {
    TestEngine t;
    UiInput* input = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        t.device.setResolution(1280, 720, false);
        input = &t.engine.addSystem<UiInput>(t.engine);
        canvas = &t.engine.createObject("Canvas");
        canvas->addComponent<UiCanvas>();
    }
    // An element anchored at the canvas's top-left corner: `pos` and `size`
    // in canvas units, pivot at its centre.
    GameObject& element(const char* name, glm::vec2 pos, glm::vec2 size,
                        GameObject* parent = nullptr) {
        auto& o = t.engine.createObject(name, parent ? parent : canvas);
        o.addComponent<UiRect>(glm::vec2(0), glm::vec2(0), size);
        o.setLocalPosition({pos, 0});
        o.addComponent<Image>();
        return o;
    }
    Button& button(const char* name, glm::vec2 pos, int* clicks, GameObject* parent = nullptr) {
        auto& b = element(name, pos, {200, 100}, parent).addComponent<Button>();
        b.onClick([clicks] { ++*clicks; });
        return b;
    }
    // Canvas units to screen pixels.
    static glm::vec2 px(glm::vec2 canvasUnits) { return canvasUnits * (2.0f / 3.0f); }
};

}  // namespace

TEST_F(UiFixture, TapOnButtonClicksOnceAndOnlyInside) {
    int clicks = 0;
    button("Play", {600, 300}, &clicks);
    input->tap(px({600, 300}));
    EXPECT_EQ(clicks, 1);
    input->tap(px({600 + 120, 300}));  // just right of its 200-unit width
    EXPECT_EQ(clicks, 1);
    // Press inside, slide off and release outside: no click.
    input->pointerDown(0, px({600, 300}));
    input->pointerMove(0, px({900, 300}));
    input->pointerUp(0, px({900, 300}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, NonInteractableButtonIgnoresTapAndBlocksWhatIsBehind) {
    int behind = 0, front = 0;
    button("Behind", {600, 300}, &behind);
    Button& b = button("Front", {600, 300}, &front);
    b.interactable = false;
    input->pointerDown(0, px({600, 300}));
    EXPECT_FALSE(b.pressed);
    input->pointerUp(0, px({600, 300}));
    EXPECT_EQ(front, 0);
    EXPECT_EQ(behind, 0);
    b.interactable = true;
    input->tap(px({600, 300}));
    EXPECT_EQ(front, 1);
}

TEST_F(UiFixture, HiddenPanelsButtonsNeverReceiveInput) {
    int clicks = 0;
    auto& panel = element("Panel", {960, 540}, {1920, 1080});
    panel.getComponent<Image>()->raycastTarget = false;
    // Its button sits at the panel's top-left quarter: canvas (480, 270).
    Button& b = button("Next", {480, 270}, &clicks, &panel);
    panel.setActive(false);
    input->tap(px({480, 270}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(input->hitTest(px({480, 270})), nullptr);
    input->moveFocus({1, 0});
    EXPECT_EQ(input->focused(), nullptr);
    // Hidden while held: released, and the release is no click.
    panel.setActive(true);
    input->pointerDown(0, px({480, 270}));
    EXPECT_TRUE(b.pressed);
    panel.setActive(false);
    t.frames(1);
    EXPECT_FALSE(b.pressed);
    panel.setActive(true);
    input->pointerUp(0, px({480, 270}));
    EXPECT_EQ(clicks, 0);
    input->tap(px({480, 270}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, HoldingTheWheelAndDraggingSteers) {
    auto& wheelObj = element("steeringWheel", {300, 800}, {400, 400});
    auto& wheel = wheelObj.addComponent<SteeringDial>();
    const glm::vec2 centre = px({300, 800});
    const float r = px({150, 0}).x;
    // Grab the top of the wheel and drag a quarter turn clockwise.
    input->pointerDown(3, centre + glm::vec2(0, -r));
    EXPECT_TRUE(wheel.held);
    for (int deg = 10; deg <= 90; deg += 10) {
        const float a = glm::radians(float(deg));
        input->pointerMove(3, centre + r * glm::vec2(std::sin(a), -std::cos(a)));
    }
    EXPECT_NEAR(wheel.angle, 90.0f, 0.5f);
    EXPECT_GT(wheel.value(), 0.0f);
    // The wheel picture turns clockwise (negative turn about the screen normal).
    EXPECT_LT((wheelObj.localRotation() * glm::vec3(1, 0, 0)).y, -0.9f);
    // Another finger on a pedal meanwhile does not disturb the wheel.
    int gas = 0;
    Button& pedal = button("acceleration", {1700, 850}, &gas);
    input->pointerDown(4, px({1700, 850}));
    EXPECT_TRUE(pedal.pressed);
    EXPECT_TRUE(wheel.held);
    // Released: it springs back to straight over time.
    input->pointerUp(3, centre + glm::vec2(r, 0));
    EXPECT_FALSE(wheel.held);
    t.frames(60);
    EXPECT_EQ(wheel.angle, 0.0f);
    EXPECT_TRUE(pedal.pressed);
}

TEST_F(UiFixture, WheelKeepsTurningPastHalfATurnAndStopsAtFullLock) {
    auto& wheel = element("wheel", {960, 540}, {400, 400}).addComponent<SteeringDial>();
    wheel.maxAngle = 450;
    const glm::vec2 c = px({960, 540});
    input->pointerDown(0, c + glm::vec2(0, -100));
    for (int deg = -15; deg >= -720; deg -= 15) {  // two turns anticlockwise
        const float a = glm::radians(float(deg));
        input->pointerMove(0, c + 100.0f * glm::vec2(std::sin(a), -std::cos(a)));
    }
    EXPECT_FLOAT_EQ(wheel.angle, -450.0f);
    EXPECT_FLOAT_EQ(wheel.value(), -1.0f);
}

TEST_F(UiFixture, TogglesScrollBarsAndPressAreasFollowPointers) {
    auto& tog = element("music", {200, 200}, {100, 100}).addComponent<Toggle>();
    std::vector<bool> seen;
    tog.onValueChanged([&](bool on) { seen.push_back(on); });
    input->tap(px({200, 200}));
    input->tap(px({200, 200}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    auto& bar = element("bar", {960, 1000}, {1000, 40}).addComponent<ScrollBar>();
    bar.handleSize = 0.2f;
    input->pointerDown(1, px({460 + 1000 * 0.6f, 1000}));  // 60% along the track
    EXPECT_NEAR(bar.value(), (0.6f - 0.1f) / 0.8f, 1e-3f);
    input->pointerMove(1, px({2000, 1000}));  // dragged far past the end
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    input->pointerUp(1, px({2000, 1000}));

    auto& area = element("RotatePanel", {960, 400}, {800, 400}).addComponent<PressArea>();
    int presses = 0, releases = 0;
    area.onPress = [&] { ++presses; };
    area.onRelease = [&] { ++releases; };
    input->pointerDown(2, px({960, 400}));
    input->pointerMove(2, px({1000, 400}));
    EXPECT_TRUE(area.held);
    EXPECT_NEAR(area.dragDelta.x, px({40, 0}).x, 1e-3f);
    input->pointerUp(2, px({1900, 1000}));  // released outside still releases
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(area.held);
}

TEST_F(UiFixture, FocusMovesBetweenReachableButtonsAndSubmits) {
    int a = 0, b = 0, c = 0, covered = 0;
    button("A", {400, 300}, &a);
    button("B", {800, 300}, &b);
    button("C", {400, 700}, &c);
    button("Covered", {1500, 300}, &covered);
    element("Cover", {1500, 300}, {300, 300});  // an image on top of it
    input->moveFocus({1, 0});
    ASSERT_NE(input->focused(), nullptr);
    EXPECT_EQ(input->focused()->name(), "A");
    input->moveFocus({1, 0});
    EXPECT_EQ(input->focused()->name(), "B");
    input->moveFocus({1, 0});  // nothing reachable further right
    EXPECT_EQ(input->focused()->name(), "B");
    input->moveFocus({-1, 1});
    EXPECT_EQ(input->focused()->name(), "C");
    input->submitFocus();
    EXPECT_EQ(c, 1);
    EXPECT_EQ(a + b + covered, 0);
}

TEST_F(UiFixture, ElementsFollowAnchorsAndScaleWithTheScreen) {
    // Anchored to the bottom-right corner, pivot there too: its corner meets
    // the screen's whatever the screen size.
    auto& o = t.engine.createObject("pause", canvas);
    o.addComponent<UiRect>(glm::vec2(1), glm::vec2(1), glm::vec2(100, 50), glm::vec2(1));
    o.addComponent<Image>();
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2400, 1080)}) {
        input->setScreenSize(screen);
        const float s = canvas->getComponent<UiCanvas>()->scaleFor(screen);
        EXPECT_EQ(input->hitTest(screen - glm::vec2(1)), &o);
        EXPECT_EQ(input->hitTest(screen - glm::vec2(99 * s, 49 * s)), &o);
        EXPECT_EQ(input->hitTest(screen - glm::vec2(101 * s, 10)), nullptr);
    }
}
