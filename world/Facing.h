// Look-at rotation shared by the components that turn toward something: the
// rotation whose forward (+Z) points along a direction with world up as up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace parkline {

// `fallback` when the direction is zero or straight up or down.
glm::quat lookRotation(const glm::vec3& dir, const glm::quat& fallback);

}  // namespace parkline
