// Small checks shared by the collider shapes: finite and positive sizes,
// point clouds that enclose a volume, and text for error messages.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

bool finite(const glm::vec3& v);
bool positiveFinite(float v);
bool positiveFinite(const glm::vec3& v);
float maxComponent(const glm::vec3& v);
// True when the points are not all on one plane (within a millimetre).
bool spansVolume(const std::vector<glm::vec3>& points);
std::string describe(const glm::vec3& v);

}  // namespace platform
