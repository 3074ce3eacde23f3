// Paint patterns drawn in code (stripes, checks, camouflage, carbon) and the
// ground's asphalt, so the game needs no image files. All tile seamlessly.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

class ProceduralTexture {
public:
    // `count` diagonal stripe pairs across the tile.
    static std::shared_ptr<Texture> stripes(glm::vec4 a, glm::vec4 b, int count = 4,
                                            int size = 128);
    static std::shared_ptr<Texture> checks(glm::vec4 a, glm::vec4 b, int count = 8, int size = 128);
    // Blotches of the given colours from tiling value noise.
    static std::shared_ptr<Texture> camouflage(const std::vector<glm::vec4>& colors,
                                               uint32_t seed = 7, int size = 256);
    // A woven twill of two tones.
    static std::shared_ptr<Texture> carbon(glm::vec4 dark = {0.08f, 0.08f, 0.09f, 1},
                                           glm::vec4 light = {0.22f, 0.22f, 0.24f, 1},
                                           int size = 128);
    // Speckled grey around `base`, with faint darker patches.
    static std::shared_ptr<Texture> asphalt(glm::vec4 base, uint32_t seed = 3, int size = 256);
    // One window of a building's front per tile: wall round a framed pane
    // that is lighter at the top.
    static std::shared_ptr<Texture> facade(glm::vec4 wall, glm::vec4 glass, int size = 32);
    // Fine noise around `base` (grass, concrete).
    static std::shared_ptr<Texture> speckle(glm::vec4 base, float amount, uint32_t seed = 5,
                                            int size = 128);

    // Tiling value noise in 0..1 at (x, y) on a `period`-cell lattice.
    static float tilingNoise(float x, float y, int period, uint32_t seed);
};

}  // namespace platform
