/*
 * Sends a chosen gear to the linked vehicle while there is one, else to the engine's shared
 * DrivingControls; `gearDirection` reads it back from the same place.
 */
#include "platform/vehicle/GearButton.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

void GearButton::awake() {
    bindHandler("ChangeGear", [this](int g) { ChangeGear(g); });
}

void GearButton::ChangeGear(int gear) {
    if (gear != 0 && gear != 1) {
        Log::error("Gear button \"" + object().name() + "\": gear " + std::to_string(gear) +
                   " is not 0 (drive) or 1 (reverse)");
        // Stops before either target is written, so the selected gear stays as it was.
        return;
    }
    if (VehicleController* v = vehicle.get())
        v->setGear(gear);
    else
        DrivingControls::of(engine()).gear = gear;
}

int GearButton::gearDirection() const {
    if (VehicleController* v = vehicle.get()) return v->gear();
    return DrivingControls::of(engine()).gear;
}

}  // namespace platform
