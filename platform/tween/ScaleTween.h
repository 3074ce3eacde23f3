// Scales its object's local scale from `from` to `to`.
#pragma once

#include <glm/glm.hpp>

#include "platform/tween/TweenAnimation.h"

namespace platform {

class ScaleTween : public TweenAnimation {
public:
    std::string_view className() const override { return "ScaleTween"; }
    glm::vec3 from{0.0f};
    glm::vec3 to{1.0f};

protected:
    void apply(float p) override;
};

}  // namespace platform
