// Moves its object's local position from `from` to `to`.
#pragma once

#include <glm/glm.hpp>

#include "platform/tween/TweenAnimation.h"

namespace platform {

class MoveTween : public TweenAnimation {
public:
    std::string_view className() const override { return "MoveTween"; }
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

protected:
    void apply(float p) override;
};

}  // namespace platform
