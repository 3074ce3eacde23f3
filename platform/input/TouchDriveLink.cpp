/*
 * Copies the state of the HUD's dial and buttons into DrivingControls on each fixed step and each
 * update. attach() sets up the links, adding a dial or button component where an object has none.
 * Disabling the link lets go of the inputs and gives the arrow keys back to the menu.
 */
#include "platform/input/TouchDriveLink.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DrivingControls.h"

namespace platform {
namespace {

// A null object gives an empty link, which copyControls() then skips.
Ref<Button> buttonOn(GameObject* o) {
    if (!o) return {};
    Button* b = o->getComponent<Button>();
    if (!b) b = &o->addComponent<Button>();
    return b->ref<Button>();
}

}  // namespace

TouchDriveLink& TouchDriveLink::attach(GameObject& host, GameObject* wheelObject,
                                       GameObject* gasObject, GameObject* brakeObject,
                                       GameObject* leftObject, GameObject* rightObject) {
    auto& link = host.addComponent<TouchDriveLink>();
    if (wheelObject) {
        SteeringDial* d = wheelObject->getComponent<SteeringDial>();
        if (!d) d = &wheelObject->addComponent<SteeringDial>();
        link.wheel = d->ref<SteeringDial>();
    }
    link.gas = buttonOn(gasObject);
    link.brake = buttonOn(brakeObject);
    link.left = buttonOn(leftObject);
    link.right = buttonOn(rightObject);
    return link;
}

void TouchDriveLink::copy() {
    // While the HUD drives, the arrow keys drive too (the window may have
    // added the UI input after the scene was built, so this is kept up).
    if (auto* ui = engine().system<UiInput>()) ui->menuNavigation = false;
    copyControls();
}

// Clears the inputs even where no control is linked, so a pedal held at that moment does not stay
// down. The wheel's angle is left as it was.
void TouchDriveLink::onDisable() {
    if (auto* ui = engine().system<UiInput>()) ui->menuNavigation = true;
    DrivingControls& c = DrivingControls::of(engine());
    c.wheel.held = false;
    c.gasPressed = false;
    c.brakeInput = 0;
    c.leftPressed = c.rightPressed = false;
}

void TouchDriveLink::copyControls() {
    DrivingControls& c = DrivingControls::of(engine());
    if (SteeringDial* d = wheel.get()) {
        // A dial value of 0.5 with a maxAngle of 400 gives an angle of 200.
        c.wheel.held = d->held;
        // The dial's own full lock maps onto the car's wheel.
        c.wheel.angle = d->value() * c.wheel.maxAngle;
    }
    // A button that is hidden or disabled counts as released, even if its pressed flag is still
    // set.
    auto pressed = [](const Ref<Button>& b) {
        const Button* p = b.get();
        return p && p->pressed && p->activeAndEnabled();
    };
    // The write happens only for a linked button, so input from another source survives where
    // there is none.
    if (gas) c.gasPressed = pressed(gas);
    if (brake) c.brakeInput = pressed(brake) ? 1.0f : 0.0f;
    if (left) c.leftPressed = pressed(left);
    if (right) c.rightPressed = pressed(right);
}

}  // namespace platform
