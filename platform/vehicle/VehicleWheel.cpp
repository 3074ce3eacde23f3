/*
 * Tilts a wheel for its camber and derives its grip from the same angle. An owned wheel leaves
 * posing to its controller; a free one tilts from the rotation saved on the first call, so
 * repeated calls do not add up.
 */
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

void VehicleWheel::alignCamber() {
    if (owner_) return owner_->poseWheel(*this);
    GameObject& o = object();
    if (!restTaken_) {
        restRotation_ = o.localRotation();
        restTaken_ = true;
    }
    // Negative camber tilts the top towards the car's centre on either side.
    const float c = std::isfinite(camber) ? camber : 0.0f;
    const float tilt = glm::radians(o.localPosition().x < 0 ? c : -c);
    o.setLocalRotation(glm::angleAxis(tilt, glm::vec3(0, 0, 1)) * restRotation_);
}

float VehicleWheel::gripFactor() const {
    if (!std::isfinite(camber)) return 1.0f;
    const float negative = std::max(-camber, 0.0f), positive = std::max(camber, 0.0f);
    // Camber of -3 gives the peak of 1.12, -5 is back at 1.0, and +5 gives 0.7.
    const float f = 1.0f + 0.04f * std::min(negative, 3.0f) -
                    0.06f * std::max(negative - 3.0f, 0.0f) - 0.06f * positive;
    return std::clamp(f, 0.5f, 1.2f);
}

}  // namespace platform
