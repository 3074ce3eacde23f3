// A moving platform: a deck that carries the car to its end station while
// the turntable on it turns to the end station's angles, with a barrier that
// lowers once it has arrived. The loader joins the stations and parts; the
// player's trigger handling sets `rb` and `moveNow` while the car is on it.
#pragma once

#include <glm/glm.hpp>

#include "platform/anim/AnimController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class RigidBody;
}

namespace parkline {

class MovingPlatform : public ::platform::Component {
public:
    static constexpr double kFollowSeconds = 1.5;  // movePlatform follows moveNow
    static constexpr float kArrivedDistance = 0.5f;
    static constexpr float kArrivedYawDegrees = 5.0f;

    std::string_view className() const override { return "MovingPlatform"; }

    ::platform::Ref<::platform::GameObject> platform;
    ::platform::Ref<::platform::GameObject> rouundPlatform;
    ::platform::Ref<::platform::GameObject> startPosition;
    ::platform::Ref<::platform::GameObject> EndPosition;
    float movementSpeed = 2.0f;
    float rotationSpeed = 1.0f;
    ::platform::Ref<::platform::AnimController> barrierAnim;
    ::platform::Ref<::platform::RigidBody> rb;
    bool moveNow = false;
    bool movePlatform = false;

    // Called by name 1.5 s after each frame that had (or had not) a car on.
    void up() { movePlatform = true; }
    void down() { movePlatform = false; }
    // Away from the end station: the deck more than 0.5 from it, or the
    // turntable's yaw more than 5 degrees short of the end's.
    bool away() const;

    void awake() override;
    // Puts the deck on the start station (the loader has joined it by now).
    void start() override;
    void update() override;

private:
    void moveToward(const ::platform::GameObject& station, float dt);
    void setBarrierDown(bool down);
    // The turntable's Euler angles as the easing sees them (no wrap-around).
    glm::vec3 turntableAngles_{0.0f};
};

}  // namespace parkline
