// The physics world on Bullet: one step per engine fixed step (1/50 s, none
// while the time scale is 0), pose sync with the object tree, contacts
// collected during the step and dispatched after it, ray queries.
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

class btActionInterface;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class Collider;
class Engine;
class RigidBody;

// One fixed step, in order: components' fixed steps (engine), then here:
// bring changed bodies and colliders into Bullet, follow kinematic bodies and
// moved static colliders, step, write dynamic poses back, then dispatch
// contacts in the order exits, enters, stays, collision starts. Handlers may
// hide, destroy, re-parent or move objects; what they change is seen from
// the next step on. Stay is reported on every step after the enter step
// while the pair overlaps.
class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world; added to the engine on first use.
    static PhysicsWorld& of(Engine& engine);

    Engine& engine() const { return *engine_; }
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // First collider along the ray within maxDistance. A direction of zero
    // length or a non-finite input hits nothing.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore) const;

    // Brings Bullet up to date with bodies and colliders changed since the
    // last step. The step does it; queries and body reads call it too.
    void sync();
    // Static colliders whose objects were put somewhere new since they were
    // placed go there at once and stay static and asleep, as if placed there
    // fresh: for props placed again while a level is built. Without it a
    // static collider moved by game code follows at the next step and from
    // then on counts as moving (kept awake, it wakes what rests on it).
    void settleMoved();

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Steps taken so far.
    uint64_t stepCount() const;

    // ---- EngineSystem ----
    void fixedStep(double dt) override;
    void objectDestroyed(GameObject& object) override;
    void sceneLoaded() override;

    // ---- For the platform's own packages (vehicle) ----
    btDiscreteDynamicsWorld& bulletWorld();
    // The body's Bullet body once simulated, else null. It stays the same
    // object while the component lives, across kinematic and shape changes.
    btRigidBody* bulletBody(RigidBody& body);
    // An action (the raycast vehicle) stepped with the body: in the world
    // while the body is simulated and dynamic, out while it is kinematic,
    // frozen or gone. The caller owns it and removes it before deleting it.
    void addAction(RigidBody& body, btActionInterface* action);
    void removeAction(RigidBody& body, btActionInterface* action);
    bool hasAction(RigidBody& body, btActionInterface* action) const;

    // ---- Called by the components ----
    void attach(RigidBody& body);
    void detach(RigidBody& body);
    void bodyChanged(RigidBody& body, bool structure);
    void attach(Collider& collider);
    void detach(Collider& collider);
    void colliderChanged(Collider& collider, bool shape);

    struct Impl;

private:
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
