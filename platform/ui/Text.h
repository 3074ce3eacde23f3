// A line or block of user-interface text. The renderer draws it; game code
// and scenarios read and set the string.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Text : public Component {
public:
    std::string_view className() const override { return "Text"; }
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    float fontSize = 32;  // canvas pixels
    TextAlign align = TextAlign::Center;
    TextVAlign vAlign = TextVAlign::Middle;
    // Breaks lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
    // Lowers the size until the text fits its rectangle.
    bool shrinkToFit = false;
    // Outline around the letters, width in canvas pixels (0 = none).
    float outlineWidth = 0;
    glm::vec4 outlineColor{0, 0, 0, 0.85f};
    // Drop shadow offset in canvas pixels (zero = none).
    glm::vec2 shadowOffset{0, 0};
    glm::vec4 shadowColor{0, 0, 0, 0.5f};
};

}  // namespace platform
