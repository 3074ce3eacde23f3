// Placement of a user-interface element inside its parent's rectangle:
// anchors (fractions of the parent), pivot and size in canvas units. The
// element's offset from its anchors is its object's local position (x, y),
// its turn the local rotation about Z and its scale the local scale, so
// value animations on the object move, turn and scale the element.
// Canvas coordinates: (0, 0) is the top-left corner, y grows downwards.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class UiRect : public Component {
public:
    UiRect() = default;
    UiRect(glm::vec2 anchorMin_, glm::vec2 anchorMax_, glm::vec2 size_,
           glm::vec2 pivot_ = glm::vec2(0.5f))
        : anchorMin(anchorMin_), anchorMax(anchorMax_), pivot(pivot_), size(size_) {}
    std::string_view className() const override { return "UiRect"; }

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    // Added to the anchors' span: the full size when both anchors meet.
    glm::vec2 size{100.0f};
};

}  // namespace platform
