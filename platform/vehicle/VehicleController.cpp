/*
 * Drives a four-wheeled car through Bullet's raycast vehicle. Each fixedStep first calls ready,
 * which checks the set-up and has build create the vehicle when there is none or the body's Bullet
 * object has changed. It then refreshes the wheel settings, turns inputs into steering, engine
 * force and brakes, and stores the read-outs. Later, lateUpdate poses the visual wheels from
 * Bullet's results and runs the lights and the engine sound. The vehicle is registered with the
 * physics world as an action, so it has to be removed there before it is destroyed.
 */
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DrivingControls.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kFinalDrive = 4.0f;
// Deceleration when rolling with neither gas nor brake, in g.
constexpr float kCoastDecel = 0.05f;
// The engine pulls fully until this close to the limit, then fades out.
constexpr float kLimiterBand = 0.15f;
constexpr float kLimitTarget = 0.99f;
constexpr float kReverseShare = 0.5f;
constexpr float kRestFraction = 0.5f;  // suspension compression at rest
constexpr float kStopped = 1.0f;       // km/h

float radians(float deg) {
    return deg * glm::pi<float>() / 180.0f;
}
float degrees(float rad) {
    return rad * 180.0f / glm::pi<float>();
}

// Stops exactly at the target, so a large step cannot overshoot and make the value swing.
float moveToward(float v, float target, float step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}

// Wheel rays see solid colliders only, never the car itself.
struct WheelRays : btVehicleRaycaster {
    WheelRays(btCollisionWorld& w, const btCollisionObject* self) : world(w), chassis(self) {}
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
            : ClosestRayResultCallback(a, b), chassis(self) {}
        // Replaces Bullet's own group and mask test, so collision filters do not affect the wheel
        // rays. Objects without contact response, such as triggers, are skipped, or a wheel would
        // stand on them.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return co != chassis &&
                   !(co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        const btCollisionObject* chassis;
    };
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& out) override {
        Callback cb(from, to, chassis);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        out.m_hitPointInWorld = cb.m_hitPointWorld;
        out.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        out.m_distFraction = cb.m_closestHitFraction;
        // Bullet takes any non-null result as ground contact.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
    btCollisionWorld& world;
    const btCollisionObject* chassis;
};

struct WheelFrame {
    Pose rest;  // the visual wheel's pose relative to the car, as built
    bool left = false;
    bool front = false;
    float radius = 0, travel = 0;  // as last given to Bullet
    // The travel the car was built with: the springs' top mounts stay where it
    // put them, so more travel lets the wheels hang lower (the body rides
    // higher) and less lowers the body.
    float builtTravel = 0;
};

}  // namespace

// The vehicle holds a raw pointer to the rays. They are declared first so that the vehicle is
// destroyed before them.
struct VehicleController::Impl {
    Ref<RigidBody> body;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    WheelFrame frames[4];
    bool framesTaken = false;
    bool reported = false;  // a set-up error was logged
    float steer = 0;        // -1..1 after ramping
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}
VehicleController::~VehicleController() = default;

VehicleWheel* VehicleController::wheel(int index) const {
    if (index < 0 || index >= static_cast<int>(wheels.size())) {
        Log::error("VehicleController on \"" + object().name() + "\": wheel index " +
                   std::to_string(index) + " is out of range 0..3");
        return nullptr;
    }
    return wheels[index].get();
}

void VehicleController::setInputs(float steer, float throttle, float brake) {
    externalSteer_ = DrivingControls::clampSigned(steer);
    externalThrottle_ = DrivingControls::clamp01(throttle);
    externalBrake_ = DrivingControls::clamp01(brake);
}

int VehicleController::gear() const {
    return playerInput ? DrivingControls::of(engine()).gear : gear_;
}

void VehicleController::setGear(int g) {
    if (g != 0 && g != 1) {
        Log::error("VehicleController on \"" + object().name() + "\": gear " + std::to_string(g) +
                   " is not 0 (drive) or 1 (reverse)");
        return;
    }
    gear_ = g;
    // Both copies are written, so gear() still reports this choice if playerInput is switched off
    // afterwards.
    if (playerInput) DrivingControls::of(engine()).gear = g;
}

void VehicleController::setIndicators(Indicator i) {
    indicator_ = i;
}

void VehicleController::setEngineSound(bool on) {
    engineSoundOn_ = on;
    // Switching on only sets the flag; lateUpdate starts the sound when it finds it not playing.
    if (AudioSource* a = engineAudio.get(); a && !on) a->stop();
}

void VehicleController::setSleeping(bool on) {
    sleeping_ = on;
    if (RigidBody* b = impl_->body.get(); b && !on) b->wakeUp();
}

// ------------------------------------------------------------ set-up

void VehicleController::start() {
    if (RigidBody* b = object().getComponent<RigidBody>()) impl_->body = b->ref<RigidBody>();
}

void VehicleController::onEnable() {
    for (auto& w : wheels)
        if (VehicleWheel* v = w.get()) v->owner_ = this;
}

void VehicleController::onDisable() {
    // Removes the action while the vehicle still exists, so the world is not left with a pointer
    // to freed memory. The wheel frames are kept on purpose: by now the wheels have been posed,
    // and measuring them again would take a steered or compressed pose for the built one.
    Impl& m = *impl_;
    if (m.vehicle) {
        if (RigidBody* b = m.body.get())
            PhysicsWorld::of(engine()).removeAction(*b, m.vehicle.get());
    }
    m.vehicle.reset();
    m.rays.reset();
    m.chassis = nullptr;
    for (auto& w : wheels)
        if (VehicleWheel* v = w.get(); v && v->owner_ == this) v->owner_ = nullptr;
}

namespace {
// Suspension per unit of chassis mass, so that the car rests at kRestFraction.
void tuneWheel(btWheelInfo& info, float radius, float travel) {
    // At rest each wheel carries a quarter of the weight, so k * (kRestFraction * travel) = g / 4
    // per unit of mass. A travel of 0.2 m gives k = 9.81 / 0.4 = 24.5, and the car settles 0.1 m
    // into the springs whatever its mass. Travel must be above zero here, which validWheel
    // ensures.
    const float k = kGravity / (4.0f * kRestFraction * travel);
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = travel;
    info.m_maxSuspensionTravelCm = travel * 100.0f;
    info.m_suspensionStiffness = k;
    // Damping follows the root of the stiffness, so soft and hard springs settle alike. For k =
    // 24.5 it is about 3.0 when compressing and 4.5 when extending.
    info.m_wheelsDampingCompression = 0.6f * std::sqrt(k);
    info.m_wheelsDampingRelaxation = 0.9f * std::sqrt(k);
}

// Where the suspension ray starts, in the chassis frame (centre of mass).
btVector3 connection(const WheelFrame& f, const glm::vec3& com, float travel) {
    // The mount sits half a travel above the built wheel position, which is where the compressed
    // spring puts the wheel back at rest. Callers pass the built travel: with 0.2 m built and 0.3
    // m set, the mount stays 0.1 m up while the resting spring is 0.15 m long, so the wheel hangs
    // 0.05 m lower.
    return bt(f.rest.position - com + glm::vec3(0, travel * kRestFraction, 0));
}

bool validWheel(const VehicleWheel& w) {
    return std::isfinite(w.radius) && w.radius > 0 && std::isfinite(w.suspensionDistance) &&
           w.suspensionDistance > 0;
}
}  // namespace

// Runs at the start of every fixed step, so a missing body or wheel can be supplied later and
// driving then begins. A set-up error is logged once and stays quiet until a build succeeds. A
// body that is not simulated yet returns false without a log.
bool VehicleController::ready() {
    Impl& m = *impl_;
    RigidBody* body = m.body.get();
    auto fail = [&](const std::string& what) {
        if (!m.reported) Log::error("VehicleController on \"" + object().name() + "\": " + what);
        m.reported = true;
        return false;
    };
    if (!body) {
        if (RigidBody* b = object().getComponent<RigidBody>()) m.body = b->ref<RigidBody>();
        body = m.body.get();
        if (!body) return fail("needs a RigidBody on the same object");
    }
    for (int i = 0; i < 4; ++i) {
        VehicleWheel* w = wheels[i].get();
        if (!w) return fail("wheel " + std::to_string(i) + " is not set");
        if (!w->object().isDescendantOf(object()))
            return fail("wheel \"" + w->object().name() + "\" is not part of the car");
        if (!validWheel(*w))
            return fail("wheel \"" + w->object().name() +
                        "\" needs a positive radius and suspension distance");
        // Repeated here because a wheel may have been assigned after onEnable ran.
        w->owner_ = this;
    }
    PhysicsWorld& world = PhysicsWorld::of(engine());
    btRigidBody* chassis = world.bulletBody(*body);
    if (!chassis) return false;  // not simulated (yet)
    // The vehicle is tied to one Bullet body. If the body was recreated or the world no longer has
    // the action, it must be built again.
    if (m.vehicle && chassis == m.chassis && world.hasAction(*body, m.vehicle.get())) return true;
    build(*body, *chassis);
    return true;
}

void VehicleController::build(RigidBody& body, btRigidBody& chassis) {
    Impl& m = *impl_;
    PhysicsWorld& world = PhysicsWorld::of(engine());
    if (m.vehicle && m.body.get()) world.removeAction(body, m.vehicle.get());
    m.reported = false;
    // Taken on the first build only, before poseWheel has moved the wheels. Later builds reuse
    // these poses.
    if (!m.framesTaken) {
        const Pose car = object().worldPose();
        for (int i = 0; i < 4; ++i) {
            GameObject& w = wheels[i]->object();
            WheelFrame& f = m.frames[i];
            f.rest = w.worldPose().relativeTo(car);
            // poseWheel hands the whole pose to setLocalPose, so the scale must be the wheel's own
            // local one.
            f.rest.scale = w.localScale();
            f.front = i < 2;
            // The side comes from where the wheel sits (left is -X), not its slot.
            f.left = f.rest.position.x < 0;
            f.builtTravel = wheels[i]->suspensionDistance;
        }
        m.framesTaken = true;
    }
    m.tuning = btRaycastVehicle::btVehicleTuning();
    m.rays = std::make_unique<WheelRays>(world.bulletWorld(), &chassis);
    m.vehicle = std::make_unique<btRaycastVehicle>(m.tuning, &chassis, m.rays.get());
    // Axis indices for right, up and forward: X, Y and Z.
    m.vehicle->setCoordinateSystem(0, 1, 2);
    m.chassis = &chassis;
    const glm::vec3 com = body.centerOfMass();
    for (int i = 0; i < 4; ++i) {
        VehicleWheel& w = *wheels[i].get();
        WheelFrame& f = m.frames[i];
        btWheelInfo& info = m.vehicle->addWheel(connection(f, com, f.builtTravel),
                                                btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w.suspensionDistance, w.radius, m.tuning, f.front);
        tuneWheel(info, w.radius, w.suspensionDistance);
        f.radius = w.radius;
        f.travel = w.suspensionDistance;
    }
    world.addAction(body, m.vehicle.get());
}

// ------------------------------------------------------------ driving

void VehicleController::fixedStep() {
    Impl& m = *impl_;
    if (!ready()) return;
    RigidBody& body = *m.body.get();
    btRaycastVehicle& v = *m.vehicle;
    const float dt = static_cast<float>(Clock::kFixedStep);
    const float mass = body.mass();

    // Settings changed since the last step (camber presets, suspension presets).
    const glm::vec3 com = body.centerOfMass();
    for (int i = 0; i < 4; ++i) {
        VehicleWheel& w = *wheels[i].get();
        WheelFrame& f = m.frames[i];
        btWheelInfo& info = v.getWheelInfo(i);
        if (validWheel(w) && (w.radius != f.radius || w.suspensionDistance != f.travel)) {
            tuneWheel(info, w.radius, w.suspensionDistance);
            f.radius = w.radius;
            f.travel = w.suspensionDistance;
        }
        // Bullet measures the mount from the centre of mass, so it is worked out again each step
        // in case that point moved.
        info.m_chassisConnectionPointCS = connection(f, com, f.builtTravel);
        info.m_frictionSlip = frictionSlip * w.gripFactor();
        info.m_rollInfluence = rollInfluence;
        // Each spring may push with up to the whole car's weight, four times its share at rest.
        // For 1000 kg that is 9810 N against about 2450 N.
        info.m_maxSuspensionForce = mass * kGravity;
    }

    // Inputs.
    float steerIn = 0, throttle = 0, brake = 0;
    bool analog = false, handbrake = false;
    if (playerInput) {
        const DrivingControls& c = DrivingControls::of(engine());
        steerIn = c.steer(&analog);
        throttle = c.throttle();
        brake = c.brake();
        handbrake = c.handbrake();
    } else {
        steerIn = externalSteer_;
        throttle = externalThrottle_;
        brake = externalBrake_;
        analog = true;
    }
    const bool frozen = body.kinematic() || body.constraints() == Freeze::All;
    if (sleeping_ || frozen) throttle = 0, brake = sleeping_ ? 1.0f : brake;

    // Steering: analog inputs are followed, buttons and keys ramp.
    if (analog)
        m.steer = steerIn;
    else
        m.steer = moveToward(m.steer, steerIn, steerSpeed * dt * (steerIn == 0 ? 1.5f : 1.0f));
    const glm::vec3 forward = object().worldPose().forward();
    const float speed = glm::dot(gl(m.chassis->getLinearVelocity()), forward) * 3.6f;
    const float lock = std::max(0.0f, std::isfinite(maxSteerAngle) ? maxSteerAngle : 0.0f);
    // Less lock at speed keeps fast turns from sliding the car out.
    const float fade = 1.0f - 0.5f * std::clamp((std::abs(speed) - 40.0f) / 60.0f, 0.0f, 1.0f);
    steerAngle_ = m.steer * lock * fade;
    for (int i = 0; i < 2; ++i)
        v.setSteeringValue(radians(steerAngle_), i);

    // Direction of drive: the gearbox, or the brake pedal at a standstill.
    float dir = gear() == 1 ? -1.0f : 1.0f;
    float drive = throttle;
    float braking = brake;
    if (!semiAutomaticGear) {
        dir = 1.0f;
        // Below 1 km/h, which includes rolling backwards, the brake pedal acts as reverse
        // throttle. At 20 km/h forwards it still brakes, and takes over as drive once the car has
        // slowed enough.
        if (brake > 0 && speed < kStopped && throttle == 0) dir = -1.0f, drive = brake, braking = 0;
        // Gas while rolling backwards brakes first: at -5 km/h the engine is cut and the throttle
        // becomes the brake, and from -1 km/h upwards the gas pulls forwards.
        if (throttle > 0 && speed < -kStopped) braking = std::max(braking, throttle), drive = 0;
    }
    const float limit = dir > 0 ? maxSpeed : maxSpeed * kReverseShare;
    // Speed in the direction of drive; negative while the car still rolls the other way, which
    // leaves the pull at full strength.
    const float along = speed * dir;
    const float band = std::max(1.0f, limit * kLimiterBand);
    // The pull fades to nothing just under the limit, so lag cannot overshoot it.
    drive *= std::clamp((limit * kLimitTarget - along) / band, 0.0f, 1.0f);
    // Cutting the engine is not enough downhill, so light braking sets in half a km/h above the
    // limit.
    if (along > limit + 0.5f) braking = std::max(braking, 0.3f);

    // Forces: engine at the driven wheels; brakes as a friction impulse limit.
    const float radius = std::max(0.05f, wheels[2]->radius);
    // Any braking cuts the engine. The defaults give 600 * 4 / 0.35, about 6860 N at full
    // throttle, split evenly over the two driven wheels below.
    const float force = braking > 0 ? 0.0f : dir * drive * engineTorque * kFinalDrive / radius;
    // Bullet's brake value is an impulse per step, so the force is multiplied by dt to keep
    // braking independent of the step length.
    const float brakeImpulse = braking * brakeTorque / radius * dt;
    const float coast = kCoastDecel * kGravity * mass / 4.0f * dt;
    for (int i = 0; i < 4; ++i) {
        const bool driven = frontWheelDrive ? i < 2 : i >= 2;
        // Undriven wheels are set to zero explicitly, because Bullet keeps the last force and
        // frontWheelDrive may have changed.
        v.applyEngineForce(driven ? force * 0.5f : 0.0f, i);
        // Rolling drag applies when there is no drive, which includes the limiter having faded the
        // pull to zero.
        float b = braking > 0 ? brakeImpulse : (drive == 0 ? coast : 0.0f);
        // The handbrake locks the rear wheels with twice the full brake. Taking the larger value
        // keeps it from adding to the pedal.
        if (handbrake && i >= 2) b = std::max(b, brakeTorque / radius * dt * 2.0f);
        v.setBrake(b, i);
    }
    if (sleeping_ && std::abs(speed) < kStopped) body.sleep();

    steer_ = m.steer;
    throttle_ = throttle;
    brake_ = brake;
    speedKmh_ = speed;
    // Simulated engine speed: mostly road speed, some throttle.
    const float span = std::max(0.0f, maxEngineRPM - minEngineRPM);
    const float load =
        std::clamp(0.75f * std::abs(speed) / std::max(1.0f, limit) + 0.25f * throttle, 0.0f, 1.0f);
    // At 30 of 60 km/h with full throttle the load is 0.375 + 0.25 = 0.625, so the default range
    // gives 800 + 5200 * 0.625 = 4050 rpm.
    const float target = minEngineRPM + span * load;
    // The first step jumps straight to the target; later ones close a share of the gap, capped at
    // 1 so that a long step cannot overshoot.
    rpm_ = rpm_ <= 0 ? target : rpm_ + (target - rpm_) * std::min(1.0f, 5.0f * dt);
}

// ------------------------------------------------------------ visuals

void VehicleController::poseWheel(VehicleWheel& w) {
    // Also called by VehicleWheel::alignCamber, so it may run before the first build or for a
    // wheel no longer in the list; both return without touching the wheel. With frames but no
    // vehicle, the wheel takes its built position with camber only, and grounded and compression
    // keep their last values.
    Impl& m = *impl_;
    int i = 0;
    while (i < 4 && wheels[i].get() != &w)
        ++i;
    if (i == 4 || !m.framesTaken) return;
    const WheelFrame& f = m.frames[i];
    Pose local = f.rest;
    float steer = 0, spin = 0;
    if (m.vehicle && m.chassis && m.body.get()) {
        const btWheelInfo& info = m.vehicle->getWheelInfo(i);
        const glm::vec3 com = m.body.get()->centerOfMass();
        // Adding the centre of mass turns the mount back into car coordinates, and the wheel hangs
        // below it by the current spring length.
        local.position = gl(info.m_chassisConnectionPointCS) + com -
                         glm::vec3(0, info.m_raycastInfo.m_suspensionLength, 0);
        steer = degrees(info.m_steering);
        spin = degrees(info.m_rotation);
        w.grounded_ = info.m_raycastInfo.m_isInContact;
        const float travel = std::max(1e-4f, info.m_maxSuspensionTravelCm / 100.0f);
        // A rest length of 0.2 m and a current length of 0.1 m give 0.5.
        w.compression_ = std::clamp(
            (info.m_suspensionRestLength1 - info.m_raycastInfo.m_suspensionLength) / travel, 0.0f,
            1.0f);
    }
    w.steer_ = steer;
    w.spin_ = std::fmod(spin, 360.0f);
    // Negative camber tilts the top towards the car's centre on either side.
    const float camber = std::isfinite(w.camber) ? w.camber : 0.0f;
    const float tilt = radians(f.left ? camber : -camber);
    // Applied from right to left: built rotation, spin, camber, steering. Spin comes before camber
    // so that the wheel turns about its tilted axle instead of wobbling.
    const glm::quat q = glm::angleAxis(radians(steer), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(tilt, glm::vec3(0, 0, 1)) *
                        glm::angleAxis(radians(w.spin_), glm::vec3(1, 0, 0)) * f.rest.rotation;
    local.rotation = q;
    GameObject& o = w.object();
    if (o.parent() == &object()) {
        o.setLocalPose(local);
    } else {
        // A wheel deeper in the hierarchy has another parent, so its pose goes through world space
        // and its present world scale is kept.
        Pose world = object().worldPose() * local;
        world.scale = o.worldPose().scale;
        o.setWorldPose(world);
    }
}

void VehicleController::lateUpdate() {
    Impl& m = *impl_;
    if (m.framesTaken)
        for (auto& w : wheels)
            if (VehicleWheel* v = w.get()) poseWheel(*v);
    // Indicators blink on game time: 0.4 s on, 0.4 s off.
    const bool lit = std::fmod(engine().clock().time(), 0.8) < 0.4;
    const bool left = indicator_ == Indicator::Left || indicator_ == Indicator::All;
    const bool right = indicator_ == Indicator::Right || indicator_ == Indicator::All;
    // Written every frame, so a light switched by other code is overruled here.
    for (auto& l : leftIndicatorLights)
        if (GameObject* o = l.get()) o->setActive(left && lit);
    for (auto& l : rightIndicatorLights)
        if (GameObject* o = l.get()) o->setActive(right && lit);
    if (AudioSource* a = engineAudio.get()) {
        const float span = std::max(1.0f, maxEngineRPM - minEngineRPM);
        // Pitch runs from 0.8 at idle to 1.5 at the top; 3400 rpm in the default range gives 1.15.
        a->pitch = 0.8f + 0.7f * std::clamp((rpm_ - minEngineRPM) / span, 0.0f, 1.0f);
        if (engineSoundOn_ && !a->playing()) {
            a->loop = true;
            a->play();
        }
    }
}

}  // namespace platform
