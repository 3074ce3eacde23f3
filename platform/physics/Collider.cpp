/*
 * Reports shape and trigger edits to the physics world, which queues the collider and places it
 * again at a later sync. Edits made before the first enable are just stored, and read when the
 * shape is built.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::Collider() : material_(defaultMaterial()) {}
Collider::~Collider() = default;

const std::shared_ptr<PhysicsMaterial>& Collider::defaultMaterial() {
    static const std::shared_ptr<PhysicsMaterial> m = PhysicsMaterial::make("Default", 0.6f, 0.0f);
    return m;
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (world_) world_->colliderChanged(*this, true);
}

void Collider::setMaterial(std::shared_ptr<PhysicsMaterial> m) {
    // The world needs no notice: its contact callback reads the material through the collider,
    // without a null check, hence the fallback.
    material_ = m ? std::move(m) : defaultMaterial();
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (world_) world_->colliderChanged(*this, true);
}

RigidBody* Collider::attachedBody() const {
    return nullptr;
}

void Collider::onEnable() {
    world_ = &PhysicsWorld::of(engine());
    world_->attach(*this);
}

void Collider::onDisable() {
    if (world_) world_->detach(*this);
}

}  // namespace platform
