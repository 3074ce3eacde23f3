// A moving platform's parts and state: the deck, its turntable, the two
// stations and the barrier. The loader joins the stations and parts; the
// travel itself belongs to the mechanisms work.
#pragma once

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
};

}  // namespace parkline
