// Where a user-interface element sits in its parent's rectangle, as one
// value a builder takes: anchors, pivot, offset and size in canvas units
// (1920 x 1080 reference; y grows downwards). See UiRect for what each means.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct UiPlace {
    // The middle of the parent, as an anchor or a pivot.
    static constexpr glm::vec2 kCentre{0.5f, 0.5f};

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};

    // Pinned by its own matching point: a top-left anchor places the
    // element's top-left corner there, a centre anchor its centre.
    static UiPlace pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // Its centre on the anchor, moved by `offset`.
    static UiPlace centred(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // Stretched over the whole parent, `inset` in from each side.
    static UiPlace fill(glm::vec2 inset = glm::vec2(0.0f));
    // Stretched between two anchors and grown by `grow` (negative shrinks).
    static UiPlace between(glm::vec2 min, glm::vec2 max, glm::vec2 grow,
                           glm::vec2 pivot = glm::vec2(0.5f));

    // The same place, anchors and offset moved.
    UiPlace moved(glm::vec2 anchorBy, glm::vec2 offsetBy) const;
};

}  // namespace platform
