// A body simulated by the physics world. Every collider on its object and on
// child objects (down to the next body) forms its compound shape.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Pose.h"

class btRigidBody;

namespace platform {

class PhysicsWorld;
struct BodyRecord;

// Axes a body may not move along or turn about (world axes), as bit flags.
enum class Freeze : uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool any(Freeze f) {
    return f != Freeze::None;
}

// How addForce() treats its vector.
enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s^2 regardless of mass, over the next step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s regardless of mass, at once
};

// Pose rules. A dynamic body writes its world pose to its object after every
// step; a pose set on the object (or a parent) by game code teleports it,
// keeping its velocity. A kinematic body, and a body with every axis frozen,
// follows its object's world pose each step instead (so it rides along with a
// moving parent) and pushes dynamic bodies out of its way.
class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    std::string_view className() const override { return "RigidBody"; }

    float mass() const { return mass_; }
    // Kilograms; zero, negative or NaN is an error and keeps the old mass.
    void setMass(float kg);
    bool kinematic() const { return kinematic_; }
    void setKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Velocity lost per second, as in the usual engines: v *= 1 / (1 + drag dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    Freeze constraints() const { return constraints_; }
    void setConstraints(Freeze f);
    // Rendering only: the object pose stays the exact physics pose; renderers
    // ask interpolatedPose() for a smoothed one.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool on) { interpolate_ = on; }
    // Centre of mass relative to the object's origin, in its local axes.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const glm::vec3& local);
    // Never falls asleep (the player's car: a sleeping body inside a trigger
    // would read as having left it).
    bool neverSleep() const { return neverSleep_; }
    void setNeverSleep(bool on);

    // World-space metres per second; radians per second. Kinematic bodies
    // report the speed they were moved at last step.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // Velocity of a world point riding on the body.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

    void wakeUp();
    void sleep();
    bool isSleeping() const;

    // True once the body is in the simulation (it has colliders and its
    // object is active).
    bool simulated() const;
    // Physics pose between the last two steps at the clock's fixed-step
    // fraction when interpolating, else the object's world pose.
    Pose interpolatedPose() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    btRigidBody* bullet() const;
    bool checkVector(const glm::vec3& v, const char* what) const;
    void changed(bool structure);

    PhysicsWorld* world_ = nullptr;
    BodyRecord* record_ = nullptr;  // owned by the world while simulated

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Freeze constraints_ = Freeze::None;
    bool interpolate_ = false;
    glm::vec3 centerOfMass_{0.0f};
    bool neverSleep_ = false;
    // Held until the body enters the simulation.
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingAngular_{0.0f};
};

}  // namespace platform
