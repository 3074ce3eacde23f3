// The driving scheme shared by the opponent and the traffic cars: a spline
// follower carries the car, and this sets the follower's speed (eased from a
// standstill to the cruising speed, zero at once on the brakes), turns the
// wheels, shows the brake lights and turns the car see-through inside
// "ignore" volumes. Subclasses say which follower they drive and what the
// finish line does.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "world/RaceController.h"

namespace platform {
class Material;
class MeshView;
class SplineFollower;
}  // namespace platform

namespace parkline {

class PathCar : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr int kTurnedWheels = 4;
    static constexpr float kWheelTurnScale = 100.0f;  // degrees per spin unit
    static constexpr float kBackwardsYaw = 180.0f;

    platform::Ref<RaceController> gm;
    bool ApplyBrakes = false;
    bool finished = false;   // set at the finish line and never read
    uint32_t layer = 0;      // declared and not used
    float carSpeed = 5.2f;   // follower speed units per second
    float currentSpeed = 0;  // handed to the follower this frame
    float damping = 1.0f;    // declared and not used
    float speedeffect = 6.0f;
    glm::vec3 sensorOrigin{0.0f};  // declared and not used
    float WheelRotatingSpeed = 0;
    std::vector<ObjectRef> Wheel;  // entries 0 to 3 are turned
    std::vector<ObjectRef> brakeLights;
    bool useBrakeLights = false;
    bool Colliding = false;             // only traffic reads it
    float DistanceFromWaypoint = 5.0f;  // declared and not used
    bool drawRay = false;               // declared and not used
    ObjectRef LeftRaycastPosition;      // declared and not used
    ObjectRef RightRaycastPosition;     // declared and not used
    ObjectRef Body;
    std::vector<platform::Ref<platform::MeshView>> mrenderer;
    std::shared_ptr<platform::Material> fadingmat;
    // One material per renderer: the car's own look, instances of its own.
    std::vector<std::shared_ptr<platform::Material>> realmaterials;

    // With false the body faces backwards (the follower runs the path the
    // other way round). True changes nothing.
    void dir(bool forward);
    // One frame of driving; update() calls it with the frame time.
    void Move(float dt);
    // Wheel anchors that can be turned (at most four are).
    size_t turnableWheels() const;

    void awake() override;
    void update() override;
    void onTriggerEnter(const platform::Contact& c) override;
    void onTriggerExit(const platform::Contact& c) override;

protected:
    // The follower this car sets the speed of (null: nothing moves).
    virtual platform::SplineFollower* follower() const = 0;
    // The car entered the race finish line ("linefinish").
    virtual void reachedFinish() = 0;
    void exposeDrivingState();

private:
    void showBrakeLights(bool on);
    void setLook(bool seeThrough);
};

}  // namespace parkline
