// An elevator at the lane's end: the car drives onto the lift, stands on
// its far part, rides up to the parking deck and drives off onto it. The
// deck is a raised floor as high as the lift rises, over the whole parking
// area.
#pragma once

#include <glm/glm.hpp>

#include "levelgen/LayoutBuilder.h"
#include "levelgen/LevelParams.h"

namespace parkline {

class ElevatorStop {
public:
    // The lane ends at `mouth` heading `dir` into the parking area; the lift
    // fills the lane's last metres (`laneWidth` wide).
    ElevatorStop(glm::vec2 mouth, glm::vec2 dir, float laneWidth, const LevelParams& p,
                 const FitMeasures& fit);

    // The lift and its two stations.
    void placeLift(LayoutBuilder& out) const;
    // The raised deck under the parking area: its `centre` and `size`
    // (across the heading, along it).
    void placeDeck(LayoutBuilder& out, glm::vec2 centre, glm::vec2 size) const;

    // Metres of lane before the mouth the deck starts at (it carries the
    // area's mouth wall).
    static constexpr float kLip = 0.5f;

private:
    glm::vec2 mouth_, dir_;
    float rise_, length_;
    glm::vec3 scale_{1};
};

}  // namespace parkline
