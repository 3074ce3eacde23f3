/*
 * Turns a camera pose and lens settings into GL matrices, and carries a world point through them
 * to screen pixels.
 */
#include "platform/render/CameraView.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Pose.h"

namespace platform {

glm::mat4 CameraView::viewMatrix(const Pose& world) {
    const glm::mat4 rigid =
        glm::translate(glm::mat4(1.0f), world.position) * glm::mat4_cast(world.rotation);
    // With an unrotated camera at the origin, a point at (0, 0, 5) becomes (0, 0, -5), in front of
    // a GL camera.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
}

glm::mat4 CameraView::projection(float aspect) const {
    const float n = std::max(nearPlane, 0.01f);
    // The limits keep the divisions inside finite: a far plane set below the near one is raised to
    // 0.1 beyond it.
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 170.0f)),
                            std::max(aspect, 1e-3f), n, std::max(farPlane, n + 0.1f));
}

glm::vec4 CameraView::pixelRect(glm::vec2 screen) const {
    const glm::vec4 r = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    return {r.x * screen.x, r.y * screen.y, r.z * screen.x, r.w * screen.y};
}

std::optional<glm::vec2> CameraView::project(const glm::vec3& point, glm::vec2 screen) const {
    const glm::vec4 rect = pixelRect(screen);
    if (rect.z <= 0 || rect.w <= 0) return std::nullopt;
    const glm::vec4 clip =
        projection(rect.z / rect.w) * viewMatrix(object().worldPose()) * glm::vec4(point, 1.0f);
    if (clip.w <= 0) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Y flips because pixels count downwards: an ndc.y of 1 gives 0, the rectangle's top edge.
    return glm::vec2(rect.x + (ndc.x * 0.5f + 0.5f) * rect.z,
                     rect.y + (0.5f - ndc.y * 0.5f) * rect.w);
}

}  // namespace platform
