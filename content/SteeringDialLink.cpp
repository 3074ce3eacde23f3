#include "content/SteeringDialLink.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/SteeringDial.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/SteeringWheelControl.h"

namespace parkline {

void SteeringDialLink::update() {
    auto* d = dial.get();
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
    // Keys and a stick turn the wheel on screen as they steer.
    const auto& device = platform::DrivingControls::of(engine()).device;
    const float keys = (device.right ? 1.0f : 0.0f) - (device.left ? 1.0f : 0.0f);
    const float steer = std::clamp(keys != 0 ? keys : device.padSteer, -1.0f, 1.0f);
    d->restAngle = steer * d->maxAngle;
}

}  // namespace parkline
