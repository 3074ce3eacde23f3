#include "platform/vehicle/VehicleWheel.h"

#include "platform/vehicle/VehicleController.h"

namespace platform {

void VehicleWheel::alignCamber() {
    if (owner_) owner_->poseWheel(*this);
}

}  // namespace platform
