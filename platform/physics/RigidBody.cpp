#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::setMass(float kg) {
    mass_ = kg;
    if (world_) world_->bodyChanged(*this);
}
void RigidBody::setKinematic(bool on) {
    kinematic_ = on;
    if (world_) world_->bodyChanged(*this);
}
void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
}
void RigidBody::setDrag(float d) {
    drag_ = d;
}
void RigidBody::setAngularDrag(float d) {
    angularDrag_ = d;
}
void RigidBody::setConstraints(Freeze f) {
    constraints_ = f;
}
void RigidBody::setCenterOfMass(const glm::vec3& c) {
    centerOfMass_ = c;
}
void RigidBody::setNeverSleep(bool on) {
    neverSleep_ = on;
}
glm::vec3 RigidBody::velocity() const {
    return pendingVelocity_;
}
void RigidBody::setVelocity(const glm::vec3& v) {
    pendingVelocity_ = v;
}
glm::vec3 RigidBody::angularVelocity() const {
    return pendingAngular_;
}
void RigidBody::setAngularVelocity(const glm::vec3& w) {
    pendingAngular_ = w;
}
glm::vec3 RigidBody::pointVelocity(const glm::vec3&) const {
    return pendingVelocity_;
}
void RigidBody::addForce(const glm::vec3&, ForceMode) {}
void RigidBody::addForceAtPosition(const glm::vec3&, const glm::vec3&, ForceMode) {}
void RigidBody::addTorque(const glm::vec3&, ForceMode) {}
void RigidBody::wakeUp() {}
void RigidBody::sleep() {}
bool RigidBody::isSleeping() const {
    return false;
}
bool RigidBody::simulated() const {
    return record_ != nullptr;
}
Pose RigidBody::interpolatedPose() const {
    return object().worldPose();
}

void RigidBody::onEnable() {
    world_ = &PhysicsWorld::of(engine());
    world_->attach(*this);
}
void RigidBody::onDisable() {
    if (world_) world_->detach(*this);
}

}  // namespace platform
