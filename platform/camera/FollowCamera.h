// Trails a target from behind and above: each late update it eases its yaw
// toward the target's and its height toward target height + `height`, sits
// `distance` behind the target at that yaw and looks at the target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class FollowCamera : public Component {
public:
    std::string_view className() const override { return "FollowCamera"; }

    Ref<GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    // Fraction of the remaining gap closed per second (0 = never moves).
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    // Puts the camera at its resting place behind the target now.
    void snap();

    void lateUpdate() override;
};

}  // namespace platform
