// The middle line of a generated lane on the ground: straights and quarter
// turns sampled every few decimetres, each sample with its heading and the
// lane's half width there.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace parkline {

class LaneRoute {
public:
    struct Sample {
        glm::vec2 at{0};      // ground (x, z)
        glm::vec2 dir{0, 1};  // unit heading
        float s = 0;          // metres from the start
        float half = 1;       // half the lane's width
    };

    LaneRoute(glm::vec2 start, glm::vec2 dir, float half);

    // A straight whose half width goes evenly to `endHalf` (negative: kept).
    void straight(float length, float endHalf = -1);
    // A quarter turn of middle radius `radius`, left (+1) or right (-1).
    void turn(float radius, int side) { arc(radius, 1.5707964f, side); }
    // A turn through `angle` radians.
    void arc(float radius, float angle, int side);

    const std::vector<Sample>& samples() const { return samples_; }
    const Sample& end() const { return samples_.back(); }
    float length() const { return samples_.back().s; }
    // The sample nearest `s` metres along.
    const Sample& at(float s) const;
    // Whether two parts of the lane more than `apart` metres along from each
    // other come closer than their half widths plus `gap`.
    bool crossesItself(float apart, float gap) const;
    // The least distance from `p` to the lane's edge (negative inside).
    float outside(glm::vec2 p) const;

    // Left of a heading on the ground (x right, z forward seen from above).
    static glm::vec2 left(glm::vec2 dir) { return {dir.y, -dir.x}; }

    static constexpr float kStep = 0.5f;

private:
    void add(glm::vec2 at, glm::vec2 dir, float half);
    std::vector<Sample> samples_;
};

}  // namespace parkline
