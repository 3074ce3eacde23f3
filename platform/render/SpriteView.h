// A flat picture lying in its object's local XZ plane (bay lines, painted
// arrows, markings): a named sprite tinted by a colour, drawn just above the
// surface under it. An empty sprite name draws a plain colour rectangle.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class SpriteView : public Component {
public:
    std::string_view className() const override { return "SpriteView"; }

    std::string sprite;
    glm::vec4 color{1.0f};
    // Width along local X and length along local Z, in metres.
    glm::vec2 size{1.0f, 1.0f};
    // Drawn lit by the sun (paint on the road) or at full colour.
    bool lit = true;
    // Drawn only at graphics quality levels from minQuality to maxQuality
    // (a blob shadow where the sun casts none).
    int minQuality = 0;
    int maxQuality = 5;
};

}  // namespace platform
