// A dashboard gear button of the semi-automatic gearbox. It shifts the
// player's controls (or the vehicle it names) between drive and reverse.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleController;

class GearButton : public Component {
public:
    std::string_view className() const override { return "GearButton"; }

    // Empty: the player's car through the engine's DrivingControls.
    Ref<VehicleController> vehicle;

    // 0 drive, 1 reverse; other values are logged errors and change nothing.
    void ChangeGear(int gear);
    // The selected gear: 0 drive, 1 reverse.
    int gearDirection() const;

    void awake() override;
};

}  // namespace platform
