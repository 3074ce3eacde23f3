// A ramp up to a raised deck and down again, across the whole lane: slabs
// and the deck are floor the car drives on, barriers stand on their edges.
#pragma once

#include "levelgen/LaneBlock.h"

namespace parkline {

class RampBlock : public LaneBlock {
public:
    // `slope` is rise over run; `half` the lane's half width.
    RampBlock(float slope, float height, float deckRun, float half);

    float run() const override { return 2.0f * climb() + deckRun_; }
    bool ownWalls() const override { return true; }
    void place(LayoutBuilder& out, const LaneRoute& route, float s0,
               std::mt19937_64& rng) const override;

    // Metres of lane each slope takes.
    float climb() const { return height_ / slope_; }
    // Height of the road `s` metres into the block.
    float heightAt(float s) const;

    // Steeper than this, the car's nose and belly touch at the foot and the
    // top of the slope.
    static constexpr float kSteepest = 0.2f;
    static constexpr float kHighest = 2.0f;

private:
    // A slope rising along `dir` from `foot`.
    void slab(LayoutBuilder& out, glm::vec2 foot, glm::vec2 dir) const;
    void edge(LayoutBuilder& out, const LaneRoute& route, float s0, float side) const;

    float slope_, height_, deckRun_, half_;
};

}  // namespace parkline
