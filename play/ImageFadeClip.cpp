/*
 * Moves a picture's alpha each frame, at constant speed, toward a goal chosen by an animation
 * switch.
 */
#include "play/ImageFadeClip.h"

#include <algorithm>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace parkline {

void ImageFadeClip::update() {
    const auto* a = anim.get();
    auto* img = image.get();
    if (!a || !img) return;
    const float goal = a->getBool(switchName) ? fadedAlpha : 1.0f;
    // With 0.2 and 0.4 s alpha moves 2 per second; the floor on seconds prevents dividing by zero.
    const float step = (1.0f - fadedAlpha) / std::max(seconds, 1e-3f) *
                       static_cast<float>(engine().clock().deltaTime());
    float& alpha = img->color.a;
    alpha = alpha < goal ? std::min(goal, alpha + step) : std::max(goal, alpha - step);
}

}  // namespace parkline
