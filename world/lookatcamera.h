// Billboard: keeps its object facing the main camera (the object tagged
// "MainCamera" when the component wakes), after all updates.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}

namespace parkline {

class lookatcamera : public platform::Component {
public:
    std::string_view className() const override { return "lookatcamera"; }

    platform::Ref<platform::GameObject> target;

    void awake() override;
    void lateUpdate() override;
};

}  // namespace parkline
