// The multi-storey garage as a building: a ceiling slab over the ground
// deck, resting on the pillars along the lanes, and round the upper parking
// deck (when the elevator goes up to one) parapet walls and lamps.
#pragma once

#include <glm/glm.hpp>

#include "levelgen/LayoutBuilder.h"

namespace parkline {

class GarageDecks {
public:
    explicit GarageDecks(LayoutBuilder& out) : out_(out) {}

    // A slab over the ground from `lo` to `hi` (grown by a margin), its
    // underside on the pillars' tops.
    void ceiling(glm::vec2 lo, glm::vec2 hi) const;
    // Parapets along the edges of the deck `origin` + `lat` * x + `f` * d,
    // x in `xRange`, d in `dRange`, at height `floor`; open for `mouthHalf`
    // metres each side of the lane coming in at d's low end.
    void parapets(glm::vec2 origin, glm::vec2 f, glm::vec2 lat, glm::vec2 xRange, glm::vec2 dRange,
                  float floor, float mouthHalf) const;

    static constexpr float kPillarTop = 3.2f;  // the pillar template's height
    static constexpr float kSlab = 0.3f;

private:
    LayoutBuilder& out_;
};

}  // namespace parkline
