#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace platform {

RenderQuality RenderQuality::level(int level, bool software) {
    // Shadow maps stay small below level 4: on a software rasteriser a big
    // map is paid in cache misses on every lit pixel.
    static constexpr std::array<RenderQuality, 6> kLevels{{
        {false, 0, 0, 1},
        {false, 0, 0, 1},
        {true, 1024, 1, 1},
        {true, 1024, 4, 1},
        {true, 2048, 4, 1},
        {true, 2048, 4, 4},
    }};
    RenderQuality q = kLevels[size_t(std::clamp(level, kLowest, kHighest))];
    if (software) {
        q.shadowMapSize = std::min(q.shadowMapSize, 1024);
        q.shadowTaps = std::min(q.shadowTaps, 1);
        q.samples = 1;
    }
    return q;
}

}  // namespace platform
