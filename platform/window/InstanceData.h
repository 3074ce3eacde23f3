// One drawn copy of a mesh as the instanced shaders read it: placement,
// colour tint and the texture rectangle (sprites in the atlas).
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    // x, y of the rectangle's corner, then width and height, in texture units.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
