// Where a level's machinery stands on its lane: road crossings and the
// ferry each on a straight, after a lead of lane, and what they keep for
// themselves (the road, the water) from walls, gates and dressing.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/LevelParams.h"
#include "levelgen/TrafficCrossing.h"
#include "world/ModeTable.h"

namespace parkline {

class LaneMachinery {
public:
    LaneMachinery() = default;
    LaneMachinery(const MechanismParams& m, const FitMeasures& fit) : m_(m), fit_(fit) {}

    // Which of `straights` straights carry the machinery: any but the
    // slalom's while there are others. Draws nothing from `rng` when the
    // level has no machinery.
    void choose(size_t straights, size_t slalom, bool hasSlalom, std::mt19937_64& rng);
    // Lays straight `i`'s machinery on `route`, each after a lead of lane
    // (the first's lead grown by `behind`); returns the leads' metres.
    float lay(LaneRoute& route, size_t i, float behind);
    // Runs every crossing's road out clear of the lane, where `clear` says
    // (off the parking area) and off the roads before it.
    bool reachRoads(const LaneRoute& route, const TrafficCrossing::Free& clear);

    // Whether `s` metres along a lane of `length` metres lies within `room`
    // of a run of machinery or of the elevator at its end.
    bool inRun(float s, float room, float length) const;
    // Whether a prop of `radius` at `p` would stand on a road or the water.
    bool taken(const LaneRoute& route, glm::vec2 p, float radius) const;
    // Whether the lane's walls stay open `s` metres along.
    bool opens(float s) const;

    // The roads' paint and the ferries; the crossings' cars go to `traffic`.
    void place(LayoutBuilder& out, const LaneRoute& route, std::mt19937_64& rng,
               std::vector<TrafficSettings>& traffic) const;

    static constexpr float kLead = 5.0f;  // metres of lane before each piece

private:
    struct Block {
        enum Kind { Crossing, Ferry } kind;
        size_t straight = 0;
        float s = 0;  // where its run starts along the lane
    };
    float run(const Block& b) const;

    MechanismParams m_;
    FitMeasures fit_;
    std::vector<Block> blocks_;
    std::vector<TrafficCrossing> crossings_;
};

}  // namespace parkline
