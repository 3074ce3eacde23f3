// Template numbers of the scenery that dresses generated levels: parked
// cars and the furniture of each place. Pooled like every scenery number.
#pragma once

#include <cstdint>

namespace parkline {

struct SceneryNumbers {
    static constexpr int32_t kParkedCar = 60;
    static constexpr int32_t kTree = 61;
    static constexpr int32_t kBench = 62;
    static constexpr int32_t kBollard = 63;
    static constexpr int32_t kBuilding = 64;  // a unit block sized by the record's scale
    static constexpr int32_t kCrane = 65;
    static constexpr int32_t kPillar = 66;
    static constexpr int32_t kPaint = 67;      // a unit white line sized by the scale, look only
    static constexpr int32_t kRoadArrow = 68;  // painted on the ground, look only
    static constexpr int32_t kCeiling = 69;    // a unit slab sized by the scale, seen from below
    // Existing ones the generator uses.
    static constexpr int32_t kCone = 30;
    static constexpr int32_t kWall = 31;
    static constexpr int32_t kKerb = 32;
    static constexpr int32_t kLampPost = 33;
    static constexpr int32_t kRaisedDeck = 34;
    static constexpr int32_t kWater = 35;
    static constexpr int32_t kContainerGrey = 24;
    static constexpr int32_t kContainerColours[] = {23, 24, 25, 26, 27, 74};
};

}  // namespace parkline
