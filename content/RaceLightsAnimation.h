// The start lights' own animation: when the lights are shown it resets its
// "start" switch and starts the countdown; once the switch is set it lifts
// the lights off the screen and hides them at the end.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimController;
}

namespace parkline {

class startinglightscontrol;

class RaceLightsAnimation : public platform::Component {
public:
    static constexpr float kLeaveSeconds = 0.6f;
    static constexpr float kLeaveRise = 300.0f;  // canvas units

    std::string_view className() const override { return "RaceLightsAnimation"; }

    platform::Ref<platform::AnimController> anim;
    platform::Ref<startinglightscontrol> lights;

    void onEnable() override;
    void update() override;

private:
    glm::vec3 shownAt_{0.0f};
    float leaving_ = -1.0f;  // seconds into the leaving animation
};

}  // namespace parkline
