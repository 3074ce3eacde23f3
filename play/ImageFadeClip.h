// The fade clip of an on-screen picture: while its animation switch is on
// (the target pointer's "fade" when the car is near its goal) the picture
// fades out to a faint outline, and back in when the switch goes off.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimController;
class Image;
}  // namespace platform

namespace parkline {

class ImageFadeClip : public platform::Component {
public:
    std::string_view className() const override { return "ImageFadeClip"; }

    platform::Ref<platform::AnimController> anim;
    platform::Ref<platform::Image> image;
    std::string switchName = "fade";
    float fadedAlpha = 0.2f;
    float seconds = 0.4f;  // from one end to the other

    void update() override;
};

}  // namespace parkline
