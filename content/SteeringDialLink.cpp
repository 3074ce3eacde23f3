#include "content/SteeringDialLink.h"

#include "platform/ui/SteeringDial.h"
#include "platform/vehicle/SteeringWheelControl.h"

namespace parkline {

void SteeringDialLink::update() {
    const auto* d = dial.get();
    auto* w = wheel.get();
    if (!d || !w) return;
    // Only edges: keys and tests may hold the wheel themselves.
    if (d->held != wasHeld_) {
        if (d->held)
            w->press();
        else
            w->release();
        wasHeld_ = d->held;
    }
    if (d->held) w->setAngle(d->angle);
}

}  // namespace parkline
