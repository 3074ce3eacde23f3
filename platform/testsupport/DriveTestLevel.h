// A small driving level built in code: flat ground, a few walls, a parking
// zone with line volumes, and a car. Used by the vehicle tests, the physics
// benchmark and the headless drive test.
#pragma once

#include "platform/core/GameObject.h"

namespace platform {

class Engine;
class RigidBody;
class VehicleController;

struct DriveTestLevel {
    GameObject* car = nullptr;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
    GameObject* ground = nullptr;
    GameObject* zone = nullptr;  // tagged "finishline"
    GameObject* line = nullptr;  // tagged "wrongpark", across the zone's far end
    GameObject* wall = nullptr;  // tagged "wall", well ahead of the zone

    // Builds the level in the engine's current scene. The car stands at the
    // origin facing +Z; the zone is centred 12 m ahead; the wall 40 m ahead.
    static DriveTestLevel build(Engine& engine);
    // A car (chassis, compound body, four wheels) at `pose` under `parent`.
    static GameObject& buildCar(Engine& engine, const Pose& pose, GameObject* parent = nullptr);
};

}  // namespace platform
