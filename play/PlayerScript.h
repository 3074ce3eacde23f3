// The player vehicle's events: turns contacts into bay stops, hits and the
// race finish, rides platforms, awards checkpoints along the level's path
// points and puts the car back on the last one when it must respawn.
#pragma once

#include <functional>

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Pose.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class RigidBody;
class VehicleController;
}  // namespace platform

namespace parkline {

class GameplayManager;

class PlayerScript : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr double kFirstPointCheck = 0.5;  // seconds to the first NextPoint()
    static constexpr double kPointCheckPeriod = 0.2;
    static constexpr double kOutOfHitsRespawnDelay = 1.5;
    static constexpr double kCamberRestoreDelay = 1.0;
    static constexpr float kRespawnLift = 2.0f;
    static constexpr double kCoinHideDelay = 3.0;

    std::string_view className() const override { return "PlayerScript"; }

    platform::Ref<GameplayManager> gameplay;
    platform::Ref<platform::Component> sensor;  // the proximity sensor, when fitted
    ObjectRef camTarget, ForwardCameraPosition, BackCameraPosition, hoodCamTarget;
    // Speed steps 0, 1, 2.
    std::array<float, 3> drag{0.05f, 0.05f, 0.05f};
    std::array<int, 3> maxSpeed{60, 90, 120};
    std::array<int, 3> engineTorque{1500, 2000, 2500};
    std::array<int, 3> minEngineRPM{800, 800, 800};
    std::array<int, 3> maxEngineRPM{6000, 7000, 8000};
    platform::Ref<platform::Collider> FrictionCollider;
    // "wrong" zones the car is inside now.
    std::vector<platform::Ref<platform::Collider>> TriggeringObjects;
    // Bay lines ("wrongpark") the car touches now.
    std::vector<ObjectRef> colliders;
    ObjectRef parkTutBtn, BrakeTutBtn;
    // From the same object, when it wakes.
    platform::Ref<platform::VehicleController> controller;
    platform::Ref<platform::RigidBody> rb;
    // Path following.
    ObjectRef PathGroup;
    std::vector<ObjectRef> path;
    ObjectRef Target;
    int counter = 0;
    float DstanceFromPoint = 1.0f;
    int dataNo = 0;  // the vehicle's index in the per-vehicle keys
    bool OnParking = false;
    ObjectRef tempCollider;  // the moving platform's zone the car rides on
    // The camber preset last applied, and how the vehicle's looks apply one
    // to its wheels (set by the scene that builds the vehicle).
    int camberPreset = 0;
    std::function<void(int)> applyCamber;

    // Takes the controller and rigid body of its object.
    void awake() override;

    void GetPathPoints();
    void NextPoint();
    void SetSpeedProfile(int i);
    void RespawnBtn();
    void setCamberSettings(int preset);
    // The camber preset stored for this vehicle.
    int storedCamber() const;

    void onTriggerEnter(const platform::Contact& c) override;
    void onTriggerStay(const platform::Contact& c) override;
    void onTriggerExit(const platform::Contact& c) override;
    void onCollisionStart(const platform::Contact& c) override;

    // ---- The vehicle's body and controller, for the level controller ----
    void setKinematic(bool on);
    bool kinematic() const;
    void stopMoving();
    void setIndicators(bool on);
    bool indicatorsOn() const;
    void setEngineSound(bool on);
    bool engineSoundOn() const;
    void setSemiAutomatic();
    // The follow camera's height and distance for this vehicle.
    float cameraHeight() const;
    float cameraDistance() const;
    // Puts the car at a pose at once (body and object).
    void placeAt(const platform::Pose& pose);

private:
    platform::Routine Respawn(int a);
    platform::Routine hideCoinLater(ObjectRef coin);
    // Hides the coin's look, shows its sparkle and pays it, once per placing.
    void collectCoin(platform::GameObject& coin);
    // Its look is hidden: picked up already.
    static bool coinCollected(const platform::GameObject& coin);
    void checkpoint();
    void stayOnBay(const platform::Contact& c);
    void stayOnPlatform(const platform::Contact& c);
    void rideMovingPlatform(const platform::Contact& c);
    bool anyLineTouched();
    bool inWrongZone();
    platform::Pose respawnPose() const;
    int mode() const;

    void bindBody();
    void trackWrongZone(const platform::Contact& c, bool entering);

    bool kinematic_ = false;
    bool engineSound_ = true;
    bool indicators_ = false;
};

}  // namespace parkline
