// Orbits the follow camera by dragging: while the drag area is held, turns
// the car's camera anchor about its vertical axis with the pointer's
// horizontal movement, after all updates.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class FollowCamera;
class PressArea;
}  // namespace platform

namespace parkline {

class GameplayManager;

class CameraRotate : public platform::Component {
public:
    std::string_view className() const override { return "CameraRotate"; }

    // Pointer axis units per screen pixel of drag (a mouse axis reads 0.1).
    static constexpr float kAxisPerPixel = 0.1f;

    bool clicked = false;
    float xAxis = 0;
    float yAxis = 0;
    platform::Ref<platform::FollowCamera> FollowCamera;
    platform::Ref<platform::PressArea> RotatePanel;
    // What is turned: the vehicle's camera anchor, set at spawn.
    platform::Ref<platform::GameObject> CarCamObj;
    float xSpeed = 45;
    float yspeed = 5;
    float minHeightLimit = 0;
    float maxheightlimit = 0;
    platform::Ref<GameplayManager> manager;

    // Bound to pressing and releasing the drag area.
    void Click1() { clicked = true; }
    void click2() { clicked = false; }

    void awake() override;
    // Reads the pointer axis before the drag area clears it.
    void update() override;
    void lateUpdate() override;
};

}  // namespace parkline
