/*
 * Checks the easing curves at known points, then the delayed calls and tween components that run
 * on the engine clock. The timed tests step whole frames of 1/60 s and look at the state just
 * before and just after something is due, so the frame counts matter.
 */
#include <gtest/gtest.h>

#include "platform/tween/DelayedCallbacks.h"
#include "platform/tween/Easing.h"
#include "platform/tween/FadeTween.h"
#include "platform/tween/MoveTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

TEST(Tween, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it covers the curves from 0 up to OutElastic; one declared
    // after that needs a new upper bound.
    for (int e = 0; e <= static_cast<int>(Easing::OutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(ease(static_cast<Easing>(e), 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(ease(static_cast<Easing>(e), 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(ease(static_cast<Easing>(e), 2.0f), 1.0f, 1e-5f);  // clamped
    }
    // InQuad gives 0.5 * 0.5 = 0.25, and OutQuad mirrors it as 1 - 0.25 = 0.75.
    EXPECT_NEAR(ease(Easing::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(ease(Easing::OutQuad, 0.5f), 0.75f, 1e-6f);
}

TEST(Tween, DelayedCallbacksRunOnRealTimeAndASecondDoesNotCancelTheFirst) {
    TestEngine t;
    auto& owner = t.engine.createObject("Menu").addComponent<Component>();
    std::vector<double> fired;
    delayedCall(owner, 0.7, [&] { fired.push_back(t.engine.clock().realTime()); });
    delayedCall(owner, 0.7, [&] { fired.push_back(t.engine.clock().realTime()); });
    delayedCall(owner, 4.0, [&] { fired.push_back(t.engine.clock().realTime()); });
    t.engine.clock().setTimeScale(0);  // paused: real time still runs
    t.frames(41);                      // 0.683 s
    EXPECT_TRUE(fired.empty());
    // Frame 42 brings real time to 42 / 60 = 0.7 s, when both of the first calls are due.
    t.frames(1);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0], 0.7, 1.0 / 60.0);
    t.engine.destroy(owner.object());  // the 4 s one dies with its owner
    // Runs on to about 5.7 s, well past the 4 s call's due time.
    t.frames(300);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(DelayedCallbacks::of(t.engine).pending(), 0u);
}

TEST(Tween, FadeScaleAndMovePlayAfterTheirDelayAlongTheCurve) {
    TestEngine t;
    GameObject& panel = t.engine.createObject("Panel");
    auto& image = panel.addComponent<Image>();
    GameObject& label = t.engine.createObject("Label", &panel);
    auto& text = label.addComponent<Text>();
    auto& fade = panel.addComponent<FadeTween>();
    // Needed for the fade to reach the label's text as well as the panel's own image.
    fade.includeChildren = true;
    fade.duration = 1.0f;
    fade.delay = 0.5f;
    fade.easing = Easing::Linear;
    auto& scale = panel.addComponent<ScaleTween>();
    scale.from = glm::vec3(0.5f);
    scale.to = glm::vec3(1.0f);
    scale.duration = 0.5f;
    scale.easing = Easing::Linear;
    auto& move = panel.addComponent<MoveTween>();
    move.from = {0, -100, 0};
    move.to = {0, 0, 0};
    move.duration = 0.25f;
    int done = 0;
    move.onComplete = [&] { ++done; };
    for (TweenAnimation* a : std::vector<TweenAnimation*>{&fade, &scale, &move})
        a->play();
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);  // the start value shows during the delay
    EXPECT_FLOAT_EQ(panel.localScale().x, 0.5f);
    t.frames(30);  // 0.5 s
    EXPECT_NEAR(image.color.a, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f);
    EXPECT_EQ(panel.localPosition(), glm::vec3(0));
    EXPECT_FALSE(scale.playing());
    t.frames(30);  // 1.0 s: half way through the fade
    // The fade has run 0.5 s of its 1 s, so alpha is 0.5. One frame changes it by about 0.017,
    // just inside the tolerance.
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(text.color.a, 0.5f, 0.02f);
    t.frames(60);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    // Still one, although the engine ran on long after the 0.25 s move had ended.
    EXPECT_EQ(done, 1);
}
