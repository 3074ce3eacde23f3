// Root of a user-interface tree: scales a reference resolution to the
// screen (blending between matching width and height) and orders canvases.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class UiCanvas : public Component {
public:
    std::string_view className() const override { return "UiCanvas"; }

    glm::vec2 referenceSize{1920.0f, 1080.0f};
    // 0 scales by width, 1 by height, between blends them (logarithmically).
    float matchHeight = 0.5f;
    // Higher draws on top and is hit first.
    int sortOrder = 0;

    // Screen pixels per canvas unit on a screen of that size.
    float scaleFor(glm::vec2 screen) const;
};

}  // namespace platform
