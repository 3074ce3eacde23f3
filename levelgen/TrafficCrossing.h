// A road across a straight of the lane: the lane's walls open for it, two
// lanes of traffic loop along it (one each way, turning round at the road's
// ends) and stop lines are painted across the lane on both sides.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "world/ModeTable.h"

namespace parkline {

class TrafficCrossing {
public:
    // The crossing whose run (stop room, road, stop room) starts `s` metres
    // along `route`.
    TrafficCrossing(const LaneRoute& route, float s);

    // Whether a point with `radius` round it is free for the road.
    using Free = std::function<bool(glm::vec2 p, float radius)>;
    // Runs the road out each side as far as `free` allows, clear of the rest
    // of `route` (at most kLongest); false when one side is shorter than
    // kShortest.
    bool reachOut(const LaneRoute& route, const Free& free);

    // Whether the lane's walls stay open `s` metres along the route.
    bool opens(float s) const;
    // Whether `p` (with `radius`) is on the road or its kerb room.
    bool onRoad(glm::vec2 p, float radius) const;
    void paint(LayoutBuilder& out) const;
    // `cars` cars spread round the loop at `speed`.
    std::vector<TrafficSettings> traffic(int cars, float speed, std::mt19937_64& rng) const;

    static constexpr float kShortest = 14.0f, kLongest = 40.0f;

private:
    std::vector<glm::vec2> loop() const;

    float s_ = 0;          // run start
    glm::vec2 centre_{0};  // where the road's middle crosses the lane's
    glm::vec2 dir_{0, 1};  // the lane's heading
    glm::vec2 road_{1, 0};
    float half_ = 2;           // the lane's half width there
    float reach_[2] = {0, 0};  // road ends' distance from the centre, -road_ and +road_ side
};

}  // namespace parkline
