// Makes one race's layout from its parameters: the walled two-lane course
// with its divider, a start grid painted for both cars, checkpoints down the
// player's lane, the finish line across both lanes and a run-out behind it,
// dressed as the level's place. The opponent's path runs down the middle of
// its own lane, at a speed that keeps the race close.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "levelgen/LevelGenerator.h"
#include "levelgen/RaceParams.h"

namespace parkline {

struct GeneratedRace : GeneratedLevel {
    std::vector<glm::vec3> opponentPath;
    float opponentSpeed = 2.5f;  // metres per second
    double expectedSeconds = 0;  // the player's drive to the finish line, estimated
    int checkpoints = 0;
};

class RaceGenerator {
public:
    // The same parameters always give the same race.
    static GeneratedRace generate(const RaceParams& params, const FitMeasures& fit);

    // The opponent's speed that makes its time `kShare` times the player's,
    // from a run at `speed` in which the player drove `driven` seconds and
    // the opponent took `opponent`.
    static float balancedSpeed(float speed, double driven, double opponent);

    static constexpr double kShare = 1.25;
};

}  // namespace parkline
