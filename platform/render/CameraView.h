// A view into the scene from its object's pose (looking along +Z, Y up):
// perspective lens and the part of the screen it fills. Views draw in order
// of depth; a later view draws over the earlier ones inside its rectangle.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class CameraView : public Component {
  public:
    std::string_view className() const override { return "CameraView"; }

    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 400.0f;
    // Normalised screen rectangle: x, y from the top-left corner, width, height.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    int depth = 0;
};

}  // namespace platform
