// A user-interface picture: a named sprite tinted by a colour, optionally
// filled only in part (radial or horizontal fill bars).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class Image : public Component {
public:
    std::string_view className() const override { return "Image"; }
    // Name of the sprite shown; empty draws a plain colour rectangle.
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    float fillAmount = 1;  // 0..1
};

}  // namespace platform
