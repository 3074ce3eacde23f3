// A user-interface picture: a named sprite tinted by a colour, optionally
// filled only in part (radial or horizontal fill bars).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
public:
    std::string_view className() const override { return "Image"; }
    // Name of the sprite shown; empty draws a plain colour rectangle.
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    float fillAmount = 1;  // 0..1
    // How a fill below 1 cuts the picture: from the left, from the bottom,
    // or clockwise from the top.
    FillMethod fillMethod = FillMethod::Horizontal;
    // Catches pointers (and hides what is behind it from them).
    bool raycastTarget = true;
    // Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    // Scale of a sliced sprite's corners (1 = the sprite's own pixels in
    // canvas units).
    float sliceScale = 1;
};

}  // namespace platform
