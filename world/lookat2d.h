// Flat on-screen pointer that turns toward a world target relative to the
// heading of a reference object, and fades while that object is near it.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class AnimController;
class GameObject;
}  // namespace platform

namespace parkline {

class lookat2d : public platform::Component {
public:
    std::string_view className() const override { return "lookat2d"; }

    platform::Ref<platform::GameObject> Target;
    // Probe created with the pointer; rides on the reference object.
    platform::Ref<platform::GameObject> Temptarget;
    float targetDistance = 10;
    // Switch "fade".
    platform::Ref<platform::AnimController> anim;
    // Enables the fade logic. Named as in the scene data; hides Component::start.
    bool start = false;
    bool fade = false;

    // Fraction of the way to the look direction the probe turns per second.
    static constexpr double kTurnRate = 6.0;

    void setTarget(platform::GameObject* t);
    // The probe goes under `t` at local zero: `t` becomes the reference object.
    // Called before the pointer wakes, it takes effect when the probe is made.
    void setTempTarget(platform::GameObject* t);

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    platform::Ref<platform::GameObject> reference_;
};

}  // namespace parkline
