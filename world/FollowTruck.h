// Copies a target's world pose into its own local pose after all updates
// (an object that rides along with a vehicle without being its child).
#pragma once

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}

namespace parkline {

class FollowTruck : public platform::Component {
public:
    std::string_view className() const override { return "FollowTruck"; }

    platform::Ref<platform::GameObject> Target;

    void lateUpdate() override;
};

}  // namespace parkline
