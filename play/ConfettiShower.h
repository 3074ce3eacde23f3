// The completion's confetti: while shown, its picture falls, sways and spins,
// starting over from where it was placed each time it is shown.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace parkline {

class ConfettiShower : public platform::Component {
public:
    std::string_view className() const override { return "ConfettiShower"; }

    float fallPerSecond = 90.0f;  // canvas units down
    float swayUnits = 40.0f;      // side to side
    float spinDegrees = 70.0f;    // per second
    float loopSeconds = 2.5f;     // then it falls again from the top

    void onEnable() override;
    void update() override;

private:
    void place();
    bool placed_ = false;
    glm::vec3 home_{0.0f};
    double t_ = 0;
};

}  // namespace parkline
