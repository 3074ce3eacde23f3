/*
 * Makes the car as a plain object named "Car", parented first and then set to its pose in world
 * space.
 */
#include "platform/vehicle/DriveTestLevel.h"

#include "platform/core/Engine.h"

namespace platform {

DriveTestLevel DriveTestLevel::build(Engine&) {
    return {};
}

GameObject& DriveTestLevel::buildCar(Engine& engine, const Pose& pose, GameObject* parent) {
    GameObject& car = engine.createObject("Car", parent);
    car.setWorldPose(pose);
    return car;
}

}  // namespace platform
