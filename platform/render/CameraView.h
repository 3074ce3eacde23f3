// A view into the scene from its object's pose (looking along +Z, Y up, X to
// the right): perspective lens and the part of the screen it fills. Views
// draw in order of depth; a later view draws over the earlier ones inside its
// rectangle.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

struct Pose;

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
    // When set, the view fills this user-interface element's rectangle
    // instead (a picture-in-picture frame in the HUD), and draws only while
    // the element is shown.
    Ref<GameObject> fitTo;

    // GL matrices for a camera at `world` (the view flips Z into GL's
    // looking-down -Z, which mirrors: front faces wind clockwise).
    static glm::mat4 viewMatrix(const Pose& world);
    glm::mat4 projection(float aspect) const;
    // The viewport in pixels of a screen (x, y from the top-left).
    glm::vec4 pixelRect(glm::vec2 screen) const;
    // Where a world point shows on a screen of that size (pixels from the
    // top-left), if it is in front of the camera.
    std::optional<glm::vec2> project(const glm::vec3& point, glm::vec2 screen) const;
};

}  // namespace platform
