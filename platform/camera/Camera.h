// A camera the renderer draws from: its object's world pose, field of view,
// clip planes, viewport and depth (higher draws later, on top). Plain data;
// a disabled camera draws nothing. The main one carries the tag "MainCamera".
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class Camera : public Component {
  public:
    std::string_view className() const override { return "Camera"; }

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // x, y, width, height as fractions of the screen, origin bottom left.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clearsColor = true;  // false: draws over the cameras below it
};

}  // namespace platform
