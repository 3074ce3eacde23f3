/*
 * Maps one on-screen button to a field of the engine's DrivingControls and keeps no pressed state
 * of its own. Both press and release write through setPressed, and pressed reads the same field
 * back, so two buttons of one kind share their state.
 */
#include "platform/vehicle/PedalControl.h"

#include "platform/vehicle/DrivingControls.h"

namespace platform {
namespace {
void setPressed(DrivingControls& c, PedalControl::Kind kind, bool on) {
    switch (kind) {
        case PedalControl::Kind::Gas:
            c.gasPressed = on;
            break;
        case PedalControl::Kind::Brake:
            // The brake field is a number, so a touch gives full or no braking.
            c.brakeInput = on ? 1.0f : 0.0f;
            break;
        case PedalControl::Kind::Left:
            c.leftPressed = on;
            break;
        case PedalControl::Kind::Right:
            c.rightPressed = on;
            break;
    }
}
}  // namespace

void PedalControl::press() {
    setPressed(DrivingControls::of(engine()), kind, true);
}
void PedalControl::release() {
    setPressed(DrivingControls::of(engine()), kind, false);
}

bool PedalControl::pressed() const {
    const DrivingControls& c = DrivingControls::of(engine());
    switch (kind) {
        case Kind::Gas:
            return c.gasPressed;
        case Kind::Brake:
            return c.brakeInput > 0;
        case Kind::Left:
            return c.leftPressed;
        case Kind::Right:
            return c.rightPressed;
    }
    return false;
}

}  // namespace platform
