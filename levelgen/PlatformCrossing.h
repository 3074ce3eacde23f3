// A ferry on a straight of the lane: water across the lane, and a moving
// platform whose deck waits at the near bank, carries the car over once it
// stands on the deck's far part, and lowers its barrier at the far bank.
#pragma once

#include <glm/glm.hpp>

#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/LevelParams.h"

namespace parkline {

class PlatformCrossing {
public:
    // The ferry's run (deck, water, landing) starts `s` metres along
    // `route`; its deck is the template's stretched `stretch` times along
    // the lane and as wide as the lane.
    PlatformCrossing(const LaneRoute& route, float s, float gap, float stretch,
                     const FitMeasures& fit);

    void place(LayoutBuilder& out) const;
    float run() const { return 2 * deckLength_ + gap_; }

private:
    glm::vec2 at(float along) const { return start_ + dir_ * along; }

    glm::vec2 start_{0}, dir_{0, 1};  // the run's start on the lane's middle
    float gap_, stretch_, deckLength_;
    float widthScale_ = 1, laneWidth_ = 4;
};

}  // namespace parkline
