// Spinning or sliding scenery: turns about one of its own axes and/or slides
// along one, by frame time. Switched off, it goes back to the pose it was
// created with.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace parkline {

class Rotate : public platform::Component {
public:
    enum class Axis { x = 0, y = 1, z = 2 };
    enum class Direction { x = 0, y = 1, z = 2 };

    std::string_view className() const override { return "Rotate"; }

    Axis rotationAxis = Axis::y;
    Direction direction = Direction::z;
    float RotationSpeed = 5.0f;    // degrees per second
    float directionSpeeed = 5.0f;  // distance per second
    bool Translate = false;
    bool rotate = false;
    bool usePingpong = false;  // declared and not used
    float finalvalue = 0.0f;   // declared and not used
    glm::vec3 startingPosition{0.0f};
    glm::vec3 startingrotation{0.0f};  // Euler degrees

    void awake() override;
    void update() override;
    void onDisable() override;
};

}  // namespace parkline
