#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace platform {

RenderQuality RenderQuality::level(int level) {
    static constexpr std::array<RenderQuality, 6> kLevels{{
        {false, 0, 0, 1},
        {false, 0, 0, 1},
        {true, 1024, 1, 1},
        {true, 2048, 1, 1},
        {true, 2048, 4, 1},
        {true, 2048, 4, 4},
    }};
    return kLevels[size_t(std::clamp(level, kLowest, kHighest))];
}

}  // namespace platform
