// The scene's light and atmosphere: one sun casting shadows, sky and ground
// ambient light, fog and the sky colours. The renderer uses the first active
// one it finds, or these defaults when the scene has none.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

struct LightSettings {
    // Direction the sunlight travels (towards the ground).
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.45f, -1.0f, -0.35f));
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    glm::vec3 ambientSky{0.52f, 0.58f, 0.68f};
    glm::vec3 ambientGround{0.34f, 0.32f, 0.28f};
    glm::vec3 skyTop{0.30f, 0.55f, 0.90f};
    glm::vec3 skyHorizon{0.78f, 0.87f, 0.95f};
    glm::vec3 fogColor{0.78f, 0.86f, 0.93f};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    // Half the side of the square around the view's focus that gets shadows.
    float shadowRange = 40.0f;
    // Height of the ground that flat ground shadows fall on.
    float groundHeight = 0.0f;
};

class Lighting : public Component {
public:
    std::string_view className() const override { return "Lighting"; }
    LightSettings settings;
};

}  // namespace platform
