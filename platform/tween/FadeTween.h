// Fades the alpha of the Image and Text components on its object (and on
// its descendants when `includeChildren`) from `from` to `to`.
#pragma once

#include "platform/tween/TweenAnimation.h"

namespace platform {

class FadeTween : public TweenAnimation {
public:
    std::string_view className() const override { return "FadeTween"; }
    float from = 0.0f;
    float to = 1.0f;
    bool includeChildren = false;

protected:
    void apply(float p) override;
};

}  // namespace platform
