// A line or block of user-interface text. The renderer draws it; game code
// and scenarios read and set the string.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class Text : public Component {
public:
    std::string_view className() const override { return "Text"; }
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    float fontSize = 32;  // canvas pixels
};

}  // namespace platform
