// An RGBA8 picture on the CPU (procedural paint, sprite and font atlases).
// Shared by materials; the renderer uploads it and again after touch().
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::string name = {});

    std::string name;
    // Repeat (tiling paint, ground) or clamp (atlases) at the edges.
    bool repeat = true;
    // Linear filtering; off gives crisp nearest sampling.
    bool smooth = true;
    // Smaller copies for surfaces seen from afar (ground, paint); atlases
    // drawn near their own size go without.
    bool mipmaps = true;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    glm::vec4 get(int x, int y) const;
    void set(int x, int y, const glm::vec4& rgba);
    void fill(const glm::vec4& rgba);

    uint32_t version() const { return version_; }
    void touch() { ++version_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 0;
};

}  // namespace platform
