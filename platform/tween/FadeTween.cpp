/*
 * Blends one alpha value from the progress and writes it to the matching components, leaving their
 * red, green and blue alone.
 */
#include "platform/tween/FadeTween.h"

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {

void FadeTween::apply(float p) {
    const float a = glm::mix(from, to, p);
    auto fade = [&](auto* c) { c->color.a = a; };
    if (includeChildren) {
        // Collected anew on each call, so descendants added during the fade join in.
        std::vector<Image*> images;
        std::vector<Text*> texts;
        object().collectInChildren(images, true);
        object().collectInChildren(texts, true);
        for (Image* i : images)
            fade(i);
        for (Text* t : texts)
            fade(t);
        return;
    }
    for (Image* i : object().getComponents<Image>())
        fade(i);
    for (Text* t : object().getComponents<Text>())
        fade(t);
}

}  // namespace platform
