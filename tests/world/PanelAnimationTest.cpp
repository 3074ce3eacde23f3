/*
 * Checks that starting a panel animation plays its tween at once and, for panels with panel
 * control, swaps a visible object for a hidden one 0.6 seconds later. The fixture builds the
 * controller and one hide and show pair per flag; the tests then call startAnim, advance the
 * engine clock and read the active flags. The pending swaps look up the panel started last, so a
 * second start within the delay redirects the first swap as well.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/tween/ScaleTween.h"
#include "tests/platform/TestEngine.h"
#include "world/uiAnimationController.h"

using namespace platform;
using parkline::uiAnimationController;
using testing_support::TestEngine;

namespace {

// Index i means the same panel in hide, show, tweens and the controller's own list.
struct Panels {
    TestEngine t;
    uiAnimationController* ctl = nullptr;
    std::vector<GameObject*> hide, show;
    std::vector<ScaleTween*> tweens;

    explicit Panels(std::vector<bool> panelcontrol) {
        t.engine.construct([&] {
            GameObject& root = t.engine.createObject("menuPanels");
            ctl = &root.addComponent<uiAnimationController>();
            for (size_t i = 0; i < panelcontrol.size(); ++i) {
                GameObject& h = t.engine.createObject("hide" + std::to_string(i), &root);
                GameObject& s = t.engine.createObject("show" + std::to_string(i), &root);
                // Starts hidden, so finding it active later can only be the work of the swap.
                s.setActive(false);
                auto& tween = s.addComponent<ScaleTween>();
                uiAnimationController::panelanim p;
                p.Name = "panel " + std::to_string(i);
                p.anim = {tween.ref<TweenAnimation>()};
                p.HidePanel = h.ref();
                p.ShowPanel = s.ref();
                p.panelcontrol = panelcontrol[i];
                ctl->panels.push_back(p);
                hide.push_back(&h);
                show.push_back(&s);
                tweens.push_back(&tween);
            }
        });
    }
    // Runs to an absolute clock time, not for a duration. The small margin absorbs rounding in the
    // summed 1/60 steps, which could otherwise cost one extra frame.
    void runTo(double s) {
        while (t.engine.clock().time() + 1e-9 < s)
            t.engine.step(1.0 / 60.0);
    }
};

}  // namespace

TEST(uiAnimationController, PlaysThenSwapsPanelsSixTenthsLater) {
    Panels p({true});
    p.ctl->startAnim(0);
    EXPECT_TRUE(p.tweens[0]->playing());
    p.runTo(0.55);
    EXPECT_TRUE(p.hide[0]->activeSelf());
    EXPECT_FALSE(p.show[0]->activeSelf());
    p.runTo(0.65);
    EXPECT_FALSE(p.hide[0]->activeSelf());
    EXPECT_TRUE(p.show[0]->activeSelf());
}

TEST(uiAnimationController, WithoutPanelControlOnlyAnimates) {
    Panels p({false});
    p.ctl->startAnim(0);
    EXPECT_TRUE(p.tweens[0]->playing());
    p.runTo(2);
    EXPECT_TRUE(p.hide[0]->activeSelf());
    EXPECT_FALSE(p.show[0]->activeSelf());
}

TEST(uiAnimationController, BothSwapsActOnThePanelStartedLast) {
    Panels p({true, true});
    p.ctl->startAnim(0);
    p.runTo(0.3);
    // At 0.3 s the first swap, due at 0.6 s, is still pending. It and the second one, due at about
    // 0.9 s, both act on panel 1, so panel 0 never changes.
    p.ctl->startAnim(1);
    p.runTo(2);
    EXPECT_TRUE(p.hide[0]->activeSelf());
    EXPECT_FALSE(p.show[0]->activeSelf());
    EXPECT_FALSE(p.hide[1]->activeSelf());
    EXPECT_TRUE(p.show[1]->activeSelf());
    EXPECT_EQ(p.ctl->currentno, 1);
}

TEST(uiAnimationController, UnknownPanelIsReportedAndChangesNothing) {
    Panels p({true});
    LogCapture log;
    p.ctl->startAnim(3);
    EXPECT_EQ(p.ctl->currentno, 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Panel animations \"menuPanels\" have no panel 3"));
}
