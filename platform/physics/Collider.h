// Base of every collision shape component. A collider belongs to the nearest
// RigidBody on its object or up its parents (part of that body's compound
// shape); without one it is static, and follows its object if game code moves it.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace platform {

class PhysicsWorld;
class RigidBody;
struct ColliderRecord;

// Contacts reach the active, enabled components of the collider's object and,
// when different, of the object owning its body (a car root hears what its
// child colliders touch). The body's object hears each other collider once,
// however many of its colliders touch it: enter with the first, exit after
// the last. Contacts need a body on at least one side: two static colliders
// never report each other; a trigger that must see walls (a sensor) carries a
// kinematic RigidBody. Enabled = component enabled and object active;
// switching off, hiding or destroying ends its trigger pairs with an exit.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports enter / stay / exit and pushes nothing.
    bool trigger() const { return trigger_; }
    void setTrigger(bool on);
    // Never null: colliders start with a shared default material.
    const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
    void setMaterial(std::shared_ptr<PhysicsMaterial> m);
    void setMaterial(const Ref<PhysicsMaterial>& m) { setMaterial(m.weak().lock()); }
    // Shape centre in the object's local axes (scaled with the object).
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c);

    // The body this collider is part of (null while static or detached).
    RigidBody* attachedBody() const;

    void onEnable() override;
    void onDisable() override;

    // ---- Used by the physics world ----
    // The shape at this world scale (absolute values), or null with `error`
    // set to what is wrong (the world logs it with the object's name).
    virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale,
                                                         std::string& error) const = 0;
    static const std::shared_ptr<PhysicsMaterial>& defaultMaterial();

protected:
    // Subclasses call this when a size changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    ColliderRecord* record_ = nullptr;  // owned by the world while attached
    bool trigger_ = false;
    std::shared_ptr<PhysicsMaterial> material_;
    glm::vec3 center_{0.0f};
};

}  // namespace platform
