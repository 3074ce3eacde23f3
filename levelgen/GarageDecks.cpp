/*
 * Adds the garage's slab, walls and lamps to the layout's "Garage" group. The slab is laid square
 * to the world axes, while the parapets follow the deck's own two directions, so a turned deck
 * gets turned walls.
 */
#include "levelgen/GarageDecks.h"

#include <cmath>

#include "world/SceneryNumbers.h"

namespace parkline {

namespace {

using N = SceneryNumbers;
constexpr float kMargin = 6.0f;          // slab beyond the outermost lane
constexpr float kWallLength = 4.0f;      // the wall template's
constexpr float kParapetHeight = 0.55f;  // of the 2 m wall: waist high
constexpr float kInset = 0.25f;

}  // namespace

void GarageDecks::ceiling(glm::vec2 lo, glm::vec2 hi) const {
    // The margin counts on both sides: lanes spanning 20 by 30 m get a slab of 32 by 42 m.
    const glm::vec2 size = hi - lo + glm::vec2(2 * kMargin);
    out_.add(
        "Garage",
        {N::kCeiling, "Ceiling", (lo + hi) * 0.5f, {0, 1}, kPillarTop, {size.x, kSlab, size.y}});
}

void GarageDecks::parapets(glm::vec2 origin, glm::vec2 f, glm::vec2 lat, glm::vec2 xRange,
                           glm::vec2 dRange, float floor, float mouthHalf) const {
    auto at = [&](float x, float d) { return origin + lat * x + f * d; };
    // The walls stand a little inside the deck's edge, so that they rest on the deck.
    const float x0 = xRange.x + kInset, x1 = xRange.y - kInset;
    const float d0 = dRange.x + kInset, d1 = dRange.y - kInset;
    // Walls of whole pieces (the last one shortened), long side along the edge.
    auto edge = [&](glm::vec2 a, glm::vec2 b, bool mouth) {
        const float length = glm::length(b - a);
        const glm::vec2 dir = (b - a) / length;
        // An edge of 10.5 m gets pieces of 4, 4 and 2.5 m, the last scaled to 0.625. The 5 cm of
        // slack keeps rounding from adding a sliver at the end.
        for (float s = 0; s < length - 0.05f; s += kWallLength) {
            const float piece = std::fmin(kWallLength, length - s);
            const glm::vec2 mid = a + dir * (s + piece * 0.5f);
            // A piece is dropped if any part of it would reach into the opening, so the gap can
            // come out wider than `mouthHalf` each side.
            if (mouth && std::abs(glm::dot(mid - origin, lat)) < mouthHalf + piece * 0.5f) continue;
            out_.add("Garage", {N::kWall,
                                "Parapet",
                                mid,
                                {-dir.y, dir.x},
                                floor,
                                {piece / kWallLength, kParapetHeight, 1}});
        }
    };
    edge(at(x0, d0), at(x1, d0), true);
    edge(at(x1, d0), at(x1, d1), false);
    edge(at(x1, d1), at(x0, d1), false);
    edge(at(x0, d1), at(x0, d0), false);
    // A lamp at each corner of the deck.
    for (glm::vec2 c : {at(x0, d0), at(x1, d0), at(x0, d1), at(x1, d1)})
        out_.add("Garage", {N::kLampPost, "Lamp Post", c, f, floor});
}

}  // namespace parkline
