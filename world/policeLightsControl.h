// Flashing police lights: blue and red alternate every 0.3 s while the object
// is shown, only at high graphics quality; otherwise both stay dark.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}

namespace parkline {

class policeLightsControl : public platform::Component {
public:
    std::string_view className() const override { return "policeLightsControl"; }

    platform::Ref<platform::GameObject> BlueLights;
    platform::Ref<platform::GameObject> RedLights;

    static constexpr double kHalfCycleSeconds = 0.3;
    // "quality" above this flashes.
    static constexpr int kDarkUpToQuality = 1;

    // Reads "quality" anew each time the object is shown.
    void onEnable() override;

private:
    platform::Routine flash();
    void show(bool blue, bool red);
};

}  // namespace parkline
