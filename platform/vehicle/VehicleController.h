// A four-wheeled car on the physics world's raycast vehicle: engine, brakes,
// steering, semi-automatic gearbox, simulated engine RPM, indicators and the
// engine sound. Sits on the car root beside its RigidBody; tuned for parking
// (precise at low speed, no roll-overs in normal driving).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleWheel.h"

class btRigidBody;

namespace platform {

class RigidBody;

enum class Indicator { Off = 0, Left = 1, Right = 2, All = 3 };

// Inputs are read in fixedStep: from the engine's DrivingControls while
// `playerInput` is set, else from setInputs(). Fields are read every step;
// changing them while driving takes effect at once. The car's RigidBody sets
// mass and centre of mass (keep it low: no roll-overs); wheel objects carry
// no colliders (the wheels are rays).
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;
    std::string_view className() const override { return "VehicleController"; }

    // Front-left, front-right, rear-left, rear-right (WheelPosition order).
    std::array<Ref<VehicleWheel>, 4> wheels;
    // The wheel at `index` (0..3), or null with a logged error naming the car.
    VehicleWheel* wheel(int index) const;
    VehicleWheel* wheel(WheelPosition p) const { return wheel(static_cast<int>(p)); }

    // ---- Steering ----
    float maxSteerAngle = 40.0f;    // degrees at full lock
    float resetSteerAngle = 40.0f;  // what resetSteering() restores
    void resetSteering() { maxSteerAngle = resetSteerAngle; }
    // Full lock to full lock per second when steered by buttons or keys.
    float steerSpeed = 2.5f;

    // ---- Engine and brakes ----
    float maxSpeed = 60.0f;       // km/h forward; reverse is limited to half
    float engineTorque = 600.0f;  // newton-metres at the driven wheels
    float brakeTorque = 1500.0f;  // newton-metres per wheel at full brake
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 6000.0f;
    bool frontWheelDrive = false;  // else rear-wheel drive
    // Semi-automatic: gas drives in the selected gear, brake only brakes.
    // Off: brake at a standstill drives backwards.
    bool semiAutomaticGear = false;

    // ---- Grip and stability ----
    float frictionSlip = 2.0f;
    float rollInfluence = 0.05f;

    // ---- Input ----
    bool playerInput = true;
    // -1..1 steer, 0..1 throttle and brake; used while playerInput is off.
    void setInputs(float steer, float throttle, float brake);

    // ---- Gearbox ----
    int gear() const;  // 0 drive, 1 reverse
    // 0 drive or 1 reverse; other values are logged errors.
    void setGear(int g);

    // ---- Indicators ----
    std::vector<Ref<GameObject>> leftIndicatorLights;
    std::vector<Ref<GameObject>> rightIndicatorLights;
    void setIndicators(Indicator i);
    Indicator indicators() const { return indicator_; }

    // ---- Engine sound ----
    Ref<AudioSource> engineAudio;
    void setEngineSound(bool on);
    bool engineSound() const { return engineSoundOn_; }

    // ---- Sleeping: the car holds still and its body may sleep ----
    void setSleeping(bool on);
    bool sleeping() const { return sleeping_; }

    // ---- Read-outs ----
    // Signed speed along the car's forward axis.
    float speedKmh() const { return speedKmh_; }
    float engineRPM() const { return rpm_; }
    // Current angle of the steered wheels, degrees (+ = right).
    float steerAngle() const { return steerAngle_; }
    // Effective inputs of the last step.
    float steerInput() const { return steer_; }
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedStep() override;
    void lateUpdate() override;

    struct Impl;

private:
    friend class VehicleWheel;
    // Builds the raycast vehicle once the body is simulated; false (with one
    // logged error for a bad set-up) while it cannot drive.
    bool ready();
    void build(RigidBody& body, btRigidBody& chassis);
    void poseWheel(VehicleWheel& w);

    std::unique_ptr<Impl> impl_;
    float externalSteer_ = 0, externalThrottle_ = 0, externalBrake_ = 0;
    int gear_ = 0;
    Indicator indicator_ = Indicator::Off;
    bool engineSoundOn_ = true;
    bool sleeping_ = false;
    float speedKmh_ = 0, rpm_ = 0, steerAngle_ = 0;
    float steer_ = 0, throttle_ = 0, brake_ = 0;
};

}  // namespace platform
