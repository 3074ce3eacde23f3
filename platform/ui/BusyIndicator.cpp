/*
 * Polls the device's busy state at the end of each frame and shows or hides a spinner to match.
 * The objects are built at the first busy frame and then reused, with weakly assumed existence:
 * each frame checks the root again.
 */
#include "platform/ui/BusyIndicator.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Above every scene's canvases.
constexpr int kOnTop = 1000;

}  // namespace

GameObject& BusyIndicator::build() {
    GameObject& root = engine_->createObject(kObjectName);
    root.addComponent<UiCanvas>().sortOrder = kOnTop;
    engine_->keepAcrossScenes(root);
    GameObject& spin = UiKit::element(*engine_, root, "spinner", glm::vec2(1.0f),
                                      glm::vec2(-150.0f, -150.0f), glm::vec2(110.0f));
    // Centres the pivot so that the ring turns about its own middle.
    spin.getComponent<UiRect>()->pivot = glm::vec2(0.5f);
    Image& ring = UiKit::image(spin, "ring", glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), false);
    ring.fillMethod = FillMethod::Radial;
    // Leaves a gap in the ring, without which its turning would not show.
    ring.fillAmount = 0.7f;
    root_ = root.ref();
    spinner_ = spin.ref();
    return root;
}

void BusyIndicator::lateFrame() {
    const bool busy = engine_->device().busy();
    GameObject* root = root_.get();
    // Covers both the first use and a root destroyed since; a new one is built only when it is
    // needed.
    if (!root || root->destroyed()) {
        if (!busy) return;
        root = &build();
    }
    if (root->activeSelf() != busy) root->setActive(busy);
    if (!busy) return;
    // Wrapping at a full turn keeps the angle small, so the conversion to float stays precise. A
    // frame of 1/60 s adds 0.02 turns, or 7.2 degrees.
    angle_ =
        std::fmod(angle_ + engine_->clock().realDeltaTime() * kTurnsPerSecond * kTwoPi, kTwoPi);
    if (GameObject* s = spinner_.get())
        s->setLocalRotation(glm::angleAxis(float(-angle_), glm::vec3(0, 0, 1)));
}

}  // namespace platform
