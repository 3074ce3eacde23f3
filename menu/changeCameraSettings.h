// On the menu camera: the camera's views call these from their clips to set
// the follow camera's height and distance, and to stop the view animation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace parkline {

class MenuManager;

class changeCameraSettings : public platform::Component {
public:
    std::string_view className() const override { return "changeCameraSettings"; }

    platform::Ref<MenuManager> menu;

    void awake() override;
    void changeHeight(float h);
    void changeDistance(float d);
    // Disables the animation controller on this object; the follow camera
    // keeps the height and distance last set.
    void DeActivate();
};

}  // namespace parkline
