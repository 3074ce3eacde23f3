// Dresses a generated level as its place: painted lines and arrows, a zebra
// crossing, street furniture outside the walls, the place's own blocks
// (pavements and buildings, container stacks and cranes, pillars and garage
// walls, kerbs and trees) and a distant backdrop. Nothing it places stands
// in the lane or the parking area.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/Setting.h"

namespace parkline {

class PlaceDresser {
public:
    PlaceDresser(LayoutBuilder& out, const LaneRoute& route, std::mt19937_64& rng);

    // The parking area: its mouth, forward and lateral axes, lateral extent
    // and depth.
    void setArea(glm::vec2 origin, glm::vec2 f, glm::vec2 lat, glm::vec2 xRange, float depth);

    struct Slot {
        glm::vec2 at{0}, forward{0, 1};
        float pitch = 3.5f;
    };
    // The parking area's floor height (its bays' paint goes on it).
    void setFloor(float y) { floor_ = y; }
    void dress(Setting setting, const std::vector<Slot>& slots, float bayLength);
    // Ground nothing may stand on besides the lane and the area (roads).
    void keepOff(std::function<bool(glm::vec2 p, float radius)> taken) {
        taken_ = std::move(taken);
    }
    // The place without the paint: for roads painted their own way.
    void dressScenery(Setting setting);

    // A wall piece's ends on the ground.
    using Segment = std::array<glm::vec2, 2>;

private:
    // Whether a prop of `radius` at `p` keeps `room` metres from the lane
    // and the parking area.
    bool clear(glm::vec2 p, float radius, float room = 0.8f) const;
    bool inArea(glm::vec2 p, float grow) const;
    void paintSlots(const std::vector<Slot>& slots, float bayLength);
    void paintLane();
    void furniture(Setting setting);
    void blocks(Setting setting);
    void backdrop(Setting setting);
    // Any two-sided walk along the lane, `offset` metres out from its edge
    // every `every` metres.
    template <class Place>
    void alongLane(float offset, float every, Place place);

    LayoutBuilder& out_;
    const LaneRoute& route_;
    std::mt19937_64& rng_;
    glm::vec2 origin_{0}, f_{0, 1}, lat_{1, 0}, xRange_{0};
    float depth_ = 0;
    glm::vec2 lo_{0}, hi_{0};
    std::function<bool(glm::vec2, float)> taken_;
    float floor_ = 0;             // bounds of everything drivable
    std::vector<Segment> walls_;  // the place's walls placed so far
};

}  // namespace parkline
