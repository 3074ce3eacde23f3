// Connects the HUD's touch controls to the engine's DrivingControls: the
// on-screen steering wheel, the pedals and the left/right buttons. Put it on
// the HUD's controls group; the links are weak, and a missing control leaves
// its input alone. While it is active the arrow keys drive rather than move
// the menu focus.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;
class SteeringDial;

class TouchDriveLink : public Component {
public:
    std::string_view className() const override { return "TouchDriveLink"; }

    Ref<SteeringDial> wheel;
    Ref<Button> gas, brake, left, right;

    // Adds the link to `host`, a steering dial to `wheelObject` (if it has
    // none) and takes the buttons on the other objects (any may be null).
    static TouchDriveLink& attach(GameObject& host, GameObject* wheelObject, GameObject* gasObject,
                                  GameObject* brakeObject, GameObject* leftObject = nullptr,
                                  GameObject* rightObject = nullptr);

    // Before the physics step, so a touch acts in the same frame.
    void fixedStep() override { copy(); }
    void update() override { copy(); }
    void onDisable() override;

private:
    void copy();
    void copyControls();
};

}  // namespace platform
