/*
 * Each frame eases the car's speed, hands it to the follower and keeps the wheels and brake lights
 * in step. Separately, trigger contacts swap the renderers between fadingmat and the materials
 * that awake() remembered, so awake() has to run before a look can be restored. The follower may
 * be null: the speed and the visuals are still worked out, but nothing is handed on.
 */
#include "world/PathCar.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Pose.h"
#include "platform/render/Material.h"
#include "platform/render/MeshView.h"
#include "platform/spline/SplineFollower.h"

namespace parkline {

void PathCar::awake() {
    gm = RaceController::find(engine());
    // Each renderer gets a material of its own, so restoring the look after
    // an "ignore" volume never touches another car sharing the template's.
    realmaterials.assign(mrenderer.size(), nullptr);
    // Slots line up with mrenderer by index; an empty handle leaves its slot null, which setLook()
    // checks for.
    for (size_t i = 0; i < mrenderer.size(); ++i)
        if (auto* view = mrenderer[i].get()) {
            // Has to come before the copy below, so that the remembered pointer is the car's own
            // instance.
            view->ownMaterial();
            realmaterials[i] = view->material;
        }
}

void PathCar::update() {
    Move(static_cast<float>(engine().clock().deltaTime()));
}

void PathCar::dir(bool forward) {
    if (forward) return;
    if (auto* b = Body.get()) b->setLocalRotation(platform::eulerDegrees(0, kBackwardsYaw, 0));
}

// Six anchors give 4 and two give 2, so the loop in Move() stays within the list.
size_t PathCar::turnableWheels() const {
    return std::min<size_t>(Wheel.size(), kTurnedWheels);
}

void PathCar::Move(float dt) {
    platform::SplineFollower* f = follower();
    if (ApplyBrakes) {
        // useBrakeLights guards only the switching on; the driving branch turns the lights off
        // whatever its value.
        if (useBrakeLights) showBrakeLights(true);
        currentSpeed = 0;
        if (f) f->followSpeed = 0;
    } else {
        // Last frame's spin rate: the first moving frame turns nothing.
        const float turn = WheelRotatingSpeed * kWheelTurnScale * dt;
        // At a spin of 5.2 and a 0.02 s frame each wheel turns 10.4 degrees. Multiplying on the
        // right makes it turn about its own x axis, however it is already rotated.
        for (size_t i = 0; i < turnableWheels(); ++i)
            if (auto* w = Wheel[i].get())
                w->setLocalRotation(w->localRotation() *
                                    glm::angleAxis(glm::radians(turn), glm::vec3(1, 0, 0)));
        // With the default values and a 0.02 s frame the share is 0.12, so the first step from
        // rest gives 5.2 * 0.12 = 0.624. The clamp stops a long frame from overshooting carSpeed.
        currentSpeed += (carSpeed - currentSpeed) * std::clamp(dt * speedeffect, 0.0f, 1.0f);
        if (f) f->followSpeed = currentSpeed;
        showBrakeLights(false);
    }
    // The share here is the speed itself, not the frame time: at 0.624 the spin goes from 0 to
    // about 3.24, and from a speed of 1 upward it equals carSpeed at once. On the brakes the share
    // is 0, so the spin is kept and the wheels resume with it.
    WheelRotatingSpeed += (carSpeed - WheelRotatingSpeed) * std::clamp(currentSpeed, 0.0f, 1.0f);
}

void PathCar::showBrakeLights(bool on) {
    for (auto& l : brakeLights)
        if (auto* o = l.get(); o && o->activeSelf() != on) o->setActive(on);
}

void PathCar::setLook(bool seeThrough) {
    for (size_t i = 0; i < mrenderer.size(); ++i)
        if (auto* view = mrenderer[i].get()) {
            // Without a remembered material the renderer keeps what it has, so a null is never
            // assigned on the way back.
            if (seeThrough)
                view->material = fadingmat;
            else if (i < realmaterials.size() && realmaterials[i])
                view->material = realmaterials[i];
        }
}

void PathCar::onTriggerEnter(const platform::Contact& c) {
    if (c.otherTag == "linefinish") {
        reachedFinish();
    } else if (c.otherTag == "ignore" && fadingmat) {
        setLook(true);
    }
}

void PathCar::onTriggerExit(const platform::Contact& c) {
    if (c.otherTag == "ignore") setLook(false);
}

// The getters read the members when they are called, so they report the current state and not the
// values at registration.
void PathCar::exposeDrivingState() {
    using platform::FieldValue;
    exposeField("ApplyBrakes", [this] { return FieldValue(ApplyBrakes); });
    exposeField("finished", [this] { return FieldValue(finished); });
    exposeField("currentSpeed", [this] { return FieldValue(double(currentSpeed)); });
    exposeField("carSpeed", [this] { return FieldValue(double(carSpeed)); });
    exposeField("Colliding", [this] { return FieldValue(Colliding); });
}

}  // namespace parkline
