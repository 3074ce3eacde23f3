/*
 * Keeps a picture as rows of four bytes per pixel and converts to and from 0..1 floats. Writes
 * leave the version alone, so call touch() once after a batch of edits.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace platform {
namespace {
// Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, std::string n)
    : name(std::move(n)),
      width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

glm::vec4 Texture::get(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::set(int x, int y, const glm::vec4& c) {
    // Outside writes are dropped, while get() clamps to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    for (int i = 0; i < 4; ++i)
        p[i] = toByte(c[i]);
}

void Texture::fill(const glm::vec4& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            set(x, y, c);
}

}  // namespace platform
