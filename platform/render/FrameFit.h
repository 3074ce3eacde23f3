// Where a frame drawn at the game's render resolution sits in a window of
// another size: as large as fits, proportions kept, centred (bars at the
// sides or top and bottom), and how window pixels map back into the frame.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class FrameFit {
public:
    // The frame's rectangle in the window, in pixels from the top-left.
    glm::ivec2 origin{0};
    glm::ivec2 shown{0};
    glm::ivec2 frame{0};

    static FrameFit fit(glm::ivec2 frame, glm::ivec2 window);
    // A window pixel (top-left origin) in frame pixels; outside the frame
    // it lands outside 0..frame.
    glm::vec2 toFrame(glm::vec2 window) const;
    // Frame pixels per window pixel.
    glm::vec2 scale() const;
};

}  // namespace platform
