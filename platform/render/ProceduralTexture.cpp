/*
 * Computes textures pixel by pixel: paint() walks a square tile and asks a pattern function for
 * each colour, passing the position both as a fraction and in whole pixels. Randomness comes from
 * hashing coordinates with a seed, so equal arguments give equal pictures. Blotches use
 * tilingNoise(); fine grain hashes the pixel itself.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned overflow wraps by definition, and the mixing relies on it.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float unit(uint32_t h) {
    // A float holds 24-bit integers exactly, so the result covers 0 to 1, both ends included.
    return float(h & 0xffffff) / float(0xffffff);
}

template <class Fn>
std::shared_ptr<Texture> paint(int size, const char* name, Fn&& fn) {
    auto t = std::make_shared<Texture>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->set(x, y, fn(float(x) / size, float(y) / size, x, y));
    return t;
}

float smooth(float t) {
    // Flat at 0 and 1, so the noise shows no creases along lattice lines.
    return t * t * (3 - 2 * t);
}

}  // namespace

float ProceduralTexture::tilingNoise(float x, float y, int period, uint32_t seed) {
    const float fx = x * period, fy = y * period;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = smooth(fx - x0), ty = smooth(fy - y0);
    auto at = [&](int i, int j) {
        // Wrapping makes the last cell blend back into the first. The second step handles
        // negatives, as % keeps the sign: -1 with period 4 gives 3.
        const int wi = ((i % period) + period) % period, wj = ((j % period) + period) % period;
        return unit(hash(uint32_t(wi), uint32_t(wj), seed));
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

std::shared_ptr<Texture> ProceduralTexture::stripes(glm::vec4 a, glm::vec4 b, int count, int size) {
    count = std::max(1, count);
    return paint(size, "stripes", [&](float u, float v, int, int) {
        // A whole count makes the stripes meet at the tile's edges. With 4, u + v = 0.1 gives 0.4
        // (a) and 0.2 gives 0.8 (b).
        const float s = std::fmod((u + v) * count, 1.0f);
        return s < 0.5f ? a : b;
    });
}

std::shared_ptr<Texture> ProceduralTexture::checks(glm::vec4 a, glm::vec4 b, int count, int size) {
    count = std::max(1, count);
    return paint(size, "checks", [&](float u, float v, int, int) {
        const int cx = static_cast<int>(u * count), cy = static_cast<int>(v * count);
        return ((cx + cy) & 1) ? b : a;
    });
}

std::shared_ptr<Texture> ProceduralTexture::camouflage(const std::vector<glm::vec4>& colors,
                                                       uint32_t seed, int size) {
    if (colors.empty()) return checks({0.3f, 0.35f, 0.2f, 1}, {0.2f, 0.25f, 0.15f, 1});
    return paint(size, "camouflage", [&](float u, float v, int, int) {
        // The weights add up to 1, so n stays in 0..1; different seeds keep the layers
        // independent.
        const float n = 0.6f * tilingNoise(u, v, 4, seed) + 0.3f * tilingNoise(u, v, 8, seed + 1) +
                        0.1f * tilingNoise(u, v, 16, seed + 2);
        // Stretches the middle of the noise range so the outer colours get more area. The 0.999
        // cap keeps the index in range: with 3 colours, n = 0.5 gives 1.515, colour 1.
        const auto i = static_cast<size_t>(std::clamp(n * 1.25f - 0.12f, 0.0f, 0.999f) *
                                           static_cast<float>(colors.size()));
        return colors[i];
    });
}

std::shared_ptr<Texture> ProceduralTexture::carbon(glm::vec4 dark, glm::vec4 light, int size) {
    // At least 2 pixels, so small sizes never divide by zero.
    const int cell = std::max(2, size / 16);
    return paint(size, "carbon", [&](float, float, int x, int y) {
        // Twill: tows alternate direction per cell, shifted by one each row.
        const int cx = x / cell, cy = y / cell;
        const bool horizontal = ((cx + cy) & 1) == 0;
        const float t = float(horizontal ? y % cell : x % cell) / float(cell);
        // Brightest along the middle of a tow and darker at its edges, which makes it look round.
        const float shade = 0.5f + 0.5f * std::sin(t * 3.14159f);
        return glm::mix(dark, light, shade * (horizontal ? 1.0f : 0.7f));
    });
}

std::shared_ptr<Texture> ProceduralTexture::asphalt(glm::vec4 base, uint32_t seed, int size) {
    return paint(size, "asphalt", [&](float u, float v, int x, int y) {
        const float patches = tilingNoise(u, v, 6, seed) * 0.10f - 0.05f;
        const float grain = (unit(hash(uint32_t(x), uint32_t(y), seed)) - 0.5f) * 0.10f;
        // About 1.5% of pixels become bright stones; the shifted seed keeps them independent of
        // the grain.
        const float stone = unit(hash(uint32_t(x), uint32_t(y), seed + 9)) > 0.985f ? 0.10f : 0.0f;
        const float d = patches + grain + stone;
        return glm::vec4(glm::clamp(glm::vec3(base) + d, 0.0f, 1.0f), 1.0f);
    });
}

std::shared_ptr<Texture> ProceduralTexture::facade(glm::vec4 wall, glm::vec4 glass, int size) {
    return paint(size, "facade", [&](float u, float v, int, int) {
        const bool pane = u > 0.18f && u < 0.82f && v > 0.2f && v < 0.78f;
        const bool frame = u > 0.14f && u < 0.86f && v > 0.16f && v < 0.82f;
        // Tested before the frame, whose rectangle also contains the pane. The pane is 0.58 high,
        // so the blend runs from 0 to 1.
        if (pane) return glm::mix(glass * 0.8f, glass * 1.25f, (v - 0.2f) / 0.58f);
        if (frame) return glm::mix(wall, glm::vec4(1.0f), 0.6f);
        return wall;
    });
}

std::shared_ptr<Texture> ProceduralTexture::speckle(glm::vec4 base, float amount, uint32_t seed,
                                                    int size) {
    return paint(size, "speckle", [&](float u, float v, int x, int y) {
        // Lies within -amount..amount and scales the colour, so dark bases vary less than bright
        // ones.
        const float d = (unit(hash(uint32_t(x), uint32_t(y), seed)) - 0.5f) * amount +
                        (tilingNoise(u, v, 8, seed) - 0.5f) * amount;
        return glm::vec4(glm::clamp(glm::vec3(base) * (1.0f + d), 0.0f, 1.0f), base.a);
    });
}

}  // namespace platform
