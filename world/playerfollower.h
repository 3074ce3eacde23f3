// The level's camera anchor: flies from its placed pose to the car's camera
// anchor at a fixed speed, tells the level controller when it arrives, then
// keeps tracking the car.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/LevelController.h"

namespace platform {
class GameObject;
}

namespace parkline {

class playerfollower : public platform::Component {
public:
    static constexpr float flySpeed = 15.0f;  // units per second
    static constexpr float arriveDistance = 1.0f;
    static constexpr float trackingRotationSpeed = 400.0f;

    std::string_view className() const override { return "playerfollower"; }

    // The anchor to fly to and track (the car's camera anchor).
    platform::Ref<platform::GameObject> Target;
    // Set by the level controller to begin the fly-in.
    bool startfollowing = false;
    platform::Ref<LevelController> gm;
    float rotationspeed = 70.0f;  // degrees per second
    bool firsttime = false;       // the fly-in has arrived

    void update() override;

private:
    void arrive();
};

}  // namespace parkline
