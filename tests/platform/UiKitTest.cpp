/*
 * Builds interface elements through the UiKit helpers and checks their names, parents, places on
 * screen and reactions to taps. Grid placement is tested as plain arithmetic without an engine.
 * The other tests share a fixture whose screen and canvas have the same size, so expected
 * positions can be worked out directly in pixels. Several of them step a frame before tapping,
 * then read the component or lay the canvas out again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;
using K = UiKit;

namespace {

// A target for bound calls, with one method that takes no argument and one that takes a number.
struct Counter : Component {
    int count = 0;
    void bump() { ++count; }
    void add(int n) { count += n; }
};

// A 1920x1080 canvas on a 1920x1080 screen: canvas units are pixels.
struct KitFixture : ::testing::Test {
    TestEngine t;
    UiInput* input = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        t.device.setResolution(1920, 1080, false);
        input = &t.engine.addSystem<UiInput>(t.engine);
        canvas = &K::canvas(t.engine, "Canvas");
    }
    // The element's rectangle on screen, as its top-left and bottom-right.
    std::pair<glm::vec2, glm::vec2> box(const GameObject& o) {
        // The layout is built afresh on each call, so the result shows the element where it is
        // now, such as a handle after a tap. Nodes are matched by object address, not by name.
        for (const UiNode& n : UiLayout::build(t.engine, {1920, 1080}))
            if (n.object == &o) return {UiLayout::toScreen(n, n.min), UiLayout::toScreen(n, n.max)};
        // Records a failure but does not stop the test, so the caller goes on with an all-zero
        // box.
        ADD_FAILURE() << o.name() << " is not laid out";
        return {};
    }
};

}  // namespace

TEST(UiGrid, EntriesFillARowBeforeTheNextAndAColumnFirstWhenAsked) {
    UiGrid grid{UiPlace::pinned({0, 0}, {10, 20}, {50, 50}), {{}, {100, 0}}, {{}, {0, 60}}, 3};
    // Entry 2 is the third in the first row: x = 10 + 2 * 100 = 210, with y still 20. Entry 3
    // wraps, since a row holds three, and moves down by 60.
    EXPECT_EQ(grid.at(2).offset, glm::vec2(210, 20));
    EXPECT_EQ(grid.at(3).offset, glm::vec2(10, 80));  // the second row starts again at the left
    EXPECT_EQ(grid.at(5).offset, glm::vec2(210, 80));
    grid.downFirst = true;  // three to a column
    // With the column filled first, entry 2 is two steps down, y = 20 + 2 * 60 = 140. Entry 3
    // starts the second column at x = 10 + 100 = 110.
    EXPECT_EQ(grid.at(2).offset, glm::vec2(10, 140));
    EXPECT_EQ(grid.at(3).offset, glm::vec2(110, 20));
    // Steps of anchors move both anchors; size and pivot stay.
    const UiGrid row =
        UiGrid::row(UiPlace::centred({0.2f, 0.5f}, {0, 0}, {40, 30}), {{0.3f, 0}, {}});
    // Two anchor steps of 0.3 from 0.2 give 0.8. Both anchors must agree, or the element would
    // stretch between them.
    EXPECT_FLOAT_EQ(row.at(2).anchorMin.x, 0.8f);
    EXPECT_FLOAT_EQ(row.at(2).anchorMax.x, 0.8f);
    EXPECT_EQ(row.at(2).size, glm::vec2(40, 30));
    EXPECT_EQ(row.at(2).pivot, glm::vec2(0.5f));
}

TEST_F(KitFixture, AListNamesItsEntriesFieldPlusIndexAndLaysThemAlongItsRow) {
    // The first part of the step moves the anchor and the second the offset, so entries here stay
    // on one anchor and sit 120 units apart.
    const auto row = UiGrid::row(UiPlace::centred({0, 0}, {100, 50}, {80, 40}), {{}, {120, 0}});
    const auto made = K::list("speed", row, 3,
                              [&](const std::string& name, const UiPlace& place, int) -> Button& {
                                  return K::button(t.engine, *canvas, name, place, {"rounded"});
                              });
    ASSERT_EQ(made.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[size_t(i)]->object().name(), "speed" + std::to_string(i));
        EXPECT_EQ(made[size_t(i)]->object().parent(), canvas);
        const auto [lo, hi] = box(made[size_t(i)]->object());
        // The place is centred, so the middle of the box is compared: 100, 220 and 340.
        EXPECT_NEAR((lo.x + hi.x) / 2, 100 + 120 * i, 1e-3);
        EXPECT_NEAR(hi.x - lo.x, 80, 1e-3);
    }
}

TEST_F(KitFixture, PinnedElementsSitByTheirOwnCornerAndCentredOnesByTheirCentre) {
    GameObject& corner =
        K::element(t.engine, *canvas, "corner", UiPlace::pinned({1, 1}, {-20, -10}, {200, 100}));
    const auto [lo, hi] = box(corner);
    // The anchor is the screen's bottom-right corner, (1920, 1080). The offset brings the
    // element's own bottom-right corner to (1900, 1070), and its width of 200 puts the left edge
    // at 1700.
    EXPECT_NEAR(hi.x, 1900, 1e-3);
    EXPECT_NEAR(hi.y, 1070, 1e-3);
    EXPECT_NEAR(lo.x, 1700, 1e-3);
    GameObject& middle =
        K::element(t.engine, *canvas, "middle", UiPlace::centred({1, 1}, {-20, -10}, {200, 100}));
    const auto [mlo, mhi] = box(middle);
    // Same anchor and offset as above, but now (1900, 1070) is the element's centre, so half of it
    // lies beyond that point.
    EXPECT_NEAR((mlo.x + mhi.x) / 2, 1900, 1e-3);
    EXPECT_NEAR((mlo.y + mhi.y) / 2, 1070, 1e-3);
    GameObject& inset = K::element(t.engine, *canvas, "inset", UiPlace::fill({30, 20}));
    const auto [ilo, ihi] = box(inset);
    EXPECT_EQ(ilo, glm::vec2(30, 20));
    // The margins are taken off both sides: 1920 - 30 = 1890 and 1080 - 20 = 1060.
    EXPECT_EQ(ihi, glm::vec2(1890, 1060));
}

TEST_F(KitFixture, ACaptionButtonClicksItsHandlerAndNamesItsCaptionAfterItself) {
    int clicks = 0;
    Button& b = K::captionButton(t.engine, *canvas, "NextBTN",
                                 UiPlace::centred({0.5f, 0.5f}, {0, 0}, {300, 110}), {"rounded"},
                                 "NEXT", 36, [&] { ++clicks; });
    ASSERT_TRUE(b.object().getComponent<Image>());
    const GameObject* caption = b.object().findChild("NextBTN label");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getComponent<Text>()->text, "NEXT");
    t.frames(1);
    input->tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitFixture, ACallDoesNothingOnceItsComponentIsGone) {
    GameObject& holder = t.engine.createObject("holder");
    auto& counter = holder.addComponent<Counter>();
    const auto bump = K::call(counter, &Counter::bump);
    // The argument is bound when the call is made, so the call itself takes none. Together the two
    // calls add 1 + 3 = 4.
    const auto addThree = K::call(counter, &Counter::add, 3);
    bump();
    addThree();
    EXPECT_EQ(counter.count, 4);
    t.engine.destroy(holder);
    t.frames(1);
    bump();  // no crash, nothing to call
    addThree();
}

TEST_F(KitFixture, AToggleShowsItsCheckMarkExactlyWhileOn) {
    bool heard = false;
    Toggle& toggle = K::toggle(t.engine, *canvas, "SoundToggle",
                               UiPlace::centred({0.5f, 0.5f}, {0, 0}, {100, 100}), {"box"},
                               {"tick"}, [&](bool on) { heard = on; });
    t.frames(1);
    GameObject* mark = toggle.checkmark.get();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->parent(), &toggle.object());
    // The toggle starts off, so its mark must be hidden before the first tap.
    EXPECT_FALSE(mark->activeSelf());
    input->tap({960, 540});  // the mark over the toggle does not take the press
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(heard);
    EXPECT_TRUE(mark->activeSelf());
}

TEST_F(KitFixture, AScrollBarMovesTheHandleItBuiltAlongItsTrack) {
    ScrollBar& bar = K::scrollBar(t.engine, *canvas, "mode1slider",
                                  UiPlace::pinned({0, 0}, {100, 500}, {1000, 40}), {"pill"},
                                  {"pill", glm::vec4(1), false}, 0.25f, 0.5f);
    GameObject* handle = bar.handle.get();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->parent(), &bar.object());
    EXPECT_EQ(handle->name(), "handle");
    t.frames(1);
    input->tap({1100 - 1, 520});  // the track's right end
    // The tap is at 0.999 of the track. Centring a handle a quarter of the track long there would
    // give (0.999 - 0.125) / 0.75, above 1, so the value stops at 1.
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    const auto [lo, hi] = box(*handle);
    EXPECT_NEAR(hi.x - lo.x, 250, 1e-3);  // a quarter of the track
    EXPECT_NEAR(hi.x, 1100, 1e-3);
}

TEST_F(KitFixture, AnInfoPillsValueCarriesTheNameOfTheFieldItFills) {
    Text& value = K::infoPill(t.engine, *canvas, "coinsPill", {1, 0}, {-40, 40}, {300, 110},
                              "icon_coin", glm::vec4(1), "0", "coinsText");
    // The text returned is the value's own element inside the pill, and it takes the last argument
    // as its name.
    EXPECT_EQ(value.object().name(), "coinsText");
    EXPECT_EQ(value.object().parent()->name(), "coinsPill");
    EXPECT_EQ(value.text, "0");
}
