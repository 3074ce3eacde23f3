/*
 * Passes settings, velocities, forces and sleep requests from game code on to a Bullet body held
 * in a record that the physics world shares with this component. Setters store their value here
 * and report it through changed(), while velocity, force and sleep calls go through bullet(),
 * which syncs the world first and gives null until the body is in the simulation. Velocities set
 * before then wait in the pending fields, whereas forces are dropped. Vectors are checked for NaN
 * and infinity before they reach Bullet.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeChecks.h"

namespace platform {
namespace {
// "%g" keeps log text short: 0.5 prints as 0.5, where std::to_string would give 0.500000.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

bool RigidBody::checkVector(const glm::vec3& v, const char* what) const {
    if (finite(v)) return true;
    Log::error("RigidBody on \"" + object().name() + "\": " + what + " is not finite; ignored");
    return false;
}

// Before the first onEnable() there is no world to tell, and the stored field is enough. Mass and
// centre of mass pass true for structure, the other setters false.
void RigidBody::changed(bool structure) {
    if (world_) world_->bodyChanged(*this, structure);
}

void RigidBody::setMass(float kg) {
    // The isfinite() test is needed besides the comparison, because NaN <= 0 is false and NaN
    // would pass as a mass.
    if (!std::isfinite(kg) || kg <= 0) {
        Log::error("RigidBody on \"" + object().name() + "\": mass " + num(kg) +
                   " must be positive and finite; keeps " + num(mass_));
        return;
    }
    mass_ = kg;
    changed(true);
}
void RigidBody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    changed(false);
}
void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    changed(false);
}
void RigidBody::setDrag(float d) {
    // Unlike setMass(), a bad value does not keep the old one: -1, NaN and infinity each become 0,
    // which means no drag.
    drag_ = std::isfinite(d) && d > 0 ? d : 0.0f;
    changed(false);
}
void RigidBody::setAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) && d > 0 ? d : 0.0f;
    changed(false);
}
void RigidBody::setConstraints(Freeze f) {
    // Drops bits outside the six axis flags: All is 0x3f, so 0xc1 is stored as 0x01 (PositionX).
    constraints_ = f & Freeze::All;
    changed(false);
}
void RigidBody::setCenterOfMass(const glm::vec3& c) {
    if (!checkVector(c, "centre of mass")) return;
    centerOfMass_ = c;
    changed(true);
}
void RigidBody::setNeverSleep(bool on) {
    neverSleep_ = on;
    changed(false);
}

// The sync has to come before the inWorld test, since a body enabled or changed a moment ago may
// enter the simulation during it. So even the const getters built on this can make the world do
// pending work.
btRigidBody* RigidBody::bullet() const {
    if (world_ && record_) world_->sync();
    return record_ && record_->inWorld ? record_->rb.get() : nullptr;
}

glm::vec3 RigidBody::velocity() const {
    btRigidBody* rb = bullet();
    return rb ? gl(rb->getLinearVelocity()) : pendingVelocity_;
}

// A body in the simulation and not in kinematic mode takes the velocity at once; otherwise it is
// only stored as pending. For a kinematic body in the world velocity() still reads Bullet's value,
// not the pending one.
void RigidBody::setVelocity(const glm::vec3& v) {
    if (!checkVector(v, "velocity")) return;
    btRigidBody* rb = bullet();
    if (rb && !record_->kinematicMode) {
        rb->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, so a new speed must wake it. A zero vector leaves
        // a resting body asleep.
        if (v != glm::vec3(0)) rb->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    btRigidBody* rb = bullet();
    return rb ? gl(rb->getAngularVelocity()) : pendingAngular_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!checkVector(w, "angular velocity")) return;
    btRigidBody* rb = bullet();
    if (rb && !record_->kinematicMode) {
        rb->setAngularVelocity(bt(w));
        if (w != glm::vec3(0)) rb->activate(true);
    } else {
        pendingAngular_ = w;
    }
}

// Linear velocity plus spin cross offset from the centre of mass. With velocity (1, 0, 0), spin
// (0, 2, 0) and offset (0, 0, 3) the spin adds (6, 0, 0), giving (7, 0, 0). Without a simulated
// body, or for a non-finite point, the result is the plain linear velocity.
glm::vec3 RigidBody::pointVelocity(const glm::vec3& p) const {
    btRigidBody* rb = bullet();
    if (!rb || !finite(p)) return velocity();
    return gl(rb->getVelocityInLocalPoint(bt(p) - rb->getCenterOfMassPosition()));
}

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (!checkVector(f, "force") || !checkVector(p, "force position")) return;
    btRigidBody* rb = bullet();
    if (!rb || record_->kinematicMode) return;
    // Bullet wants the offset from the centre of mass in world axes, not the world point itself.
    const btVector3 rel = bt(p) - rb->getCenterOfMassPosition();
    const float m = mass_;
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(bt(f), rel);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: 3 m/s^2 on 1200 kg is
            // applied as 3600 N. The turning effect still depends on the body's inertia.
            rb->applyForce(bt(f * m), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            rb->applyImpulse(bt(f * m), rel);
            break;
    }
    rb->activate(true);
}

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    if (!checkVector(f, "force")) return;
    btRigidBody* rb = bullet();
    if (!rb || record_->kinematicMode) return;
    const float m = mass_;
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(bt(f * m));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + bt(f));
            break;
    }
    // Forces on a sleeping body would have no effect, so it is woken, even by a zero force.
    rb->activate(true);
}

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!checkVector(t, "torque")) return;
    btRigidBody* rb = bullet();
    if (!rb || record_->kinematicMode) return;
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(bt(t));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(bt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Regardless of inertia: scale by the inertia tensor.
            const btVector3 w = bt(t) * rb->getAngularFactor();
            // Inverting the inverse tensor gives the inertia itself, which cancels Bullet's own
            // division: 2 rad/s^2 about an axis with inertia 50 needs a torque of 100. The angular
            // factor has already zeroed w on locked axes. VelocityChange adds w directly and does
            // not use the torque.
            const btVector3 torque = rb->getInvInertiaTensorWorld().inverse() * w;
            if (mode == ForceMode::Acceleration)
                rb->applyTorque(torque);
            else
                rb->setAngularVelocity(rb->getAngularVelocity() + w);
            break;
        }
    }
    rb->activate(true);
}

void RigidBody::wakeUp() {
    if (btRigidBody* rb = bullet()) {
        // Under ACTIVE_TAG Bullet may put the body to sleep again; DISABLE_DEACTIVATION prevents
        // that. The state is forced because the plain setter refuses to leave
        // DISABLE_DEACTIVATION.
        if (neverSleep_ || record_->kinematicMode)
            rb->forceActivationState(DISABLE_DEACTIVATION);
        else
            rb->forceActivationState(ACTIVE_TAG);
        // Restarts the count of time spent nearly at rest, or a body close to its limit could doze
        // off again at once.
        rb->setDeactivationTime(0);
    }
}

void RigidBody::sleep() {
    btRigidBody* rb = bullet();
    if (!rb || record_->kinematicMode) return;
    // Cleared first so that the body does not resume its old motion when something wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

bool RigidBody::isSleeping() const {
    btRigidBody* rb = bullet();
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

bool RigidBody::simulated() const {
    return bullet() != nullptr;
}

Pose RigidBody::interpolatedPose() const {
    Pose now = object().worldPose();
    // Reads the record as the last step left it, without a sync. Kinematic and unsimulated bodies
    // have no pair of stepped poses to blend and use the object's pose.
    if (!interpolate_ || !record_ || !record_->inWorld || record_->kinematicMode) return now;
    const Clock& c = engine().clock();
    // With a step of 0.02 s, a clock 0.013 s past the last fixed step gives 0.65, so x going from
    // 2 to 3 is drawn at 2.65. The clamp keeps the pose between the two steps and never
    // extrapolates.
    const double a = std::clamp((c.time() - c.fixedTime()) / Clock::kFixedStep, 0.0, 1.0);
    const float f = static_cast<float>(a);
    now.position = glm::mix(record_->previous.position, record_->current.position, f);
    now.rotation = glm::slerp(record_->previous.rotation, record_->current.rotation, f);
    return now;
}

void RigidBody::onEnable() {
    world_ = &PhysicsWorld::of(engine());
    world_->attach(*this);
}
void RigidBody::onDisable() {
    if (world_) world_->detach(*this);
}

}  // namespace platform
