// Makes one level's layout from its parameters: a walled lane of straights,
// quarter turns, a slalom, gates and lane blocks (a bay beside the lane, a
// ramp), then a parking area with a row of bays
// between parked cars, the bays used in turn; dressed as the level's place.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelgen/LevelParams.h"
#include "world/ModeTable.h"

namespace parkline {

struct GeneratedLevel {
    nlohmann::json layout;                 // the layout file's root
    glm::vec3 spawn{0};                    // the car's start, on the ground
    float spawnYaw = 0;                    // degrees about +y
    std::vector<TrafficSettings> traffic;  // the crossings' cars, for the mode table
    // The line through the lane and the bays the autopilot steers along; the
    // path points are only the few checkpoints on it.
    std::vector<glm::vec3> route;
    std::string error;  // why no level was made

    explicit operator bool() const { return error.empty(); }
};

class LevelGenerator {
public:
    // The same parameters always give the same layout.
    static GeneratedLevel generate(const LevelParams& params, const FitMeasures& fit);
};

}  // namespace parkline
