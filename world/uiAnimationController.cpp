/*
 * Plays the tweens of a panel picked by index, then swaps its objects in a delayed call that finds
 * the panel through currentno.
 */
#include "world/uiAnimationController.h"

#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"

namespace parkline {

void uiAnimationController::awake() {
    bindHandler("startAnim", [this](int no) { startAnim(no); });
    bindHandler("panelControl", [this] { panelControl(); });
}

// The result points into the vector, so resizing panels can invalidate it.
uiAnimationController::panelanim* uiAnimationController::panel(int no) {
    if (no >= 0 && no < static_cast<int>(panels.size())) return &panels[static_cast<size_t>(no)];
    platform::Log::error("Panel animations \"" + object().name() + "\" have no panel " +
                         std::to_string(no));
    return nullptr;
}

void uiAnimationController::startAnim(int no) {
    panelanim* p = panel(no);
    if (!p) return;
    // Set only after the check, so a bad index leaves a pending swap's panel unchanged.
    currentno = no;
    for (auto& a : p->anim)
        if (auto* tween = a.get()) tween->play();
    if (p->panelcontrol) invoke("panelControl", kSwapDelay, [this] { panelControl(); });
}

void uiAnimationController::panelControl() {
    panelanim* p = panel(currentno);
    if (!p) return;
    // Hiding comes first, so an object set as both ends up active.
    if (auto* hide = p->HidePanel.get()) hide->setActive(false);
    if (auto* show = p->ShowPanel.get()) show->setActive(true);
}

}  // namespace parkline
