// The driving inputs of the player's car: the global controller type, the
// on-screen controls (steering wheel, pedals, left/right buttons) and the
// keyboard / game-controller state fed by the window layer, combined into one
// steer / throttle / brake / gear that the player's VehicleController reads.
#pragma once

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

// Which on-screen layout steers.
enum class ControllerType { TouchButtons = 0, SteeringWheel = 1 };

// Keys and pad buttons, already mapped by the window layer: arrows / WASD to
// Left, Right, Gas (up) and BrakePedal (down), space to Handbrake, G to Gear.
enum class DriveKey { Left, Right, Gas, BrakePedal, Handbrake, Gear };
// Analog pad axes: Steer -1..1, Gas and Brake 0..1.
enum class DriveAxis { Steer, Gas, Brake };

struct SteeringWheelState {
    bool held = false;
    float angle = 0.0f;       // degrees, + = right
    float maxAngle = 450.0f;  // the wheel's full lock
};

struct DeviceDriveState {
    bool left = false, right = false, gas = false, brakePedal = false, handbrake = false;
    float padSteer = 0.0f, padGas = 0.0f, padBrake = 0.0f;
};

class DrivingControls : public EngineSystem {
public:
    // The engine's controls; added to the engine on first use.
    static DrivingControls& of(Engine& engine);
    // An input in 0..1 or -1..1; one that is not finite reads as 0.
    static float clamp01(float v);
    static float clampSigned(float v);

    // ---- Set by the UI, the game and tests ----
    ControllerType controllerType = ControllerType::TouchButtons;
    SteeringWheelState wheel;
    bool gasPressed = false;
    float brakeInput = 0.0f;  // 0..1
    bool leftPressed = false;
    bool rightPressed = false;
    // Holding the steering wheel accelerates (steering-only play).
    bool steeringWheelOnly = false;
    // Selected gear of the semi-automatic gearbox: 0 drive, 1 reverse.
    int gear = 0;
    DeviceDriveState device;

    void keyChanged(DriveKey key, bool down);
    void setAxis(DriveAxis axis, float value);
    // Releases every key and control (focus lost, scene change).
    void releaseAll();

    // ---- Combined, read by the player's car ----
    // -1..1. `analog` tells whether it came from a wheel or stick (followed
    // directly) rather than buttons or keys (ramped by the car).
    float steer(bool* analog = nullptr) const;
    float throttle() const;  // 0..1
    float brake() const;     // 0..1
    // The wheel is held, or a key or stick steers or accelerates: in
    // steering-only play the keyboard and a pad hold the wheel too.
    bool wheelHeld() const;
    bool handbrake() const;

    void sceneLoaded() override { releaseAll(); }
};

}  // namespace platform
