// The race start lights on the screen: a countdown of three red lamps with a
// beep each, then every lamp green with a second sound, and half a second
// later the race starts. The lights' own animation calls startCounting()
// when the lights are shown and deactivate() when its start animation ends.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/RaceController.h"

namespace platform {
class AnimController;
class AudioSource;
class Image;
}  // namespace platform

namespace parkline {

class startinglightscontrol : public platform::Component {
public:
    // Waits of the countdown, game seconds.
    static constexpr double kStepSeconds = 0.8;
    static constexpr double kGreenSeconds = 0.5;
    static constexpr int kRedLamps = 3;

    std::string_view className() const override { return "startinglightscontrol"; }

    std::vector<platform::Ref<platform::Image>> lights;  // left to right
    std::string red, green;                              // lamp pictures
    platform::Ref<RaceController> gm;
    platform::Ref<platform::AnimController> anim;  // the object's own
    platform::Ref<platform::AudioSource> signalSound, signalSound2;

    // Starts one countdown; two calls run two side by side.
    void startCounting();
    // Hides the lights' object.
    void deactivate();

    void awake() override;

private:
    platform::Routine startCount();
    void showLamp(size_t i, const std::string& picture);
};

}  // namespace parkline
