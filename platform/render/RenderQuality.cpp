/*
 * Looks a level up in a fixed table, then lowers the copy for a software rasteriser.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace platform {

RenderQuality RenderQuality::level(int level, bool software) {
    using S = ShadowMode;
    static constexpr std::array<RenderQuality, 6> kLevels{{
        {S::None, 0, 0, 1},
        {S::None, 0, 0, 1},
        {S::Map, 1024, 1, 1},
        {S::Map, 1024, 4, 1},
        {S::Map, 2048, 4, 1},
        {S::Map, 2048, 4, 4},
    }};
    RenderQuality q = kLevels[size_t(std::clamp(level, kLowest, kHighest))];
    if (software) {
        // Levels 0 and 1 keep None; software level 5 becomes Ground with 1 sample.
        if (q.shadowMap()) q.shadowMode = S::Ground;
        q.samples = 1;
    }
    return q;
}

}  // namespace platform
