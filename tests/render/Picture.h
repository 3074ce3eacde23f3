// A frame read back from the offscreen renderer: RGBA bytes, top row first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace testing_support {

// The frame the render tests draw, unless a test says otherwise.
inline constexpr glm::ivec2 kSize{1280, 720};

struct Picture {
    std::vector<uint8_t> rgba;
    glm::ivec2 size;

    // The colour at a pixel (clamped into the frame), each channel 0..1.
    glm::vec3 at(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, size.x - 1), y = std::clamp(int(p.y), 0, size.y - 1);
        const uint8_t* px = &rgba[(size_t(y) * size_t(size.x) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
};

}  // namespace testing_support
