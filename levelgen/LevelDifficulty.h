// A level's difficulty from what the autopilot measured on it: longer drives,
// longer routes and tighter squeezes are harder. And the rule a mode's run of
// levels keeps: no level much harder than the next three.
#pragma once

#include <cstddef>
#include <vector>

namespace parkline {

class LevelDifficulty {
public:
    // `seconds` of game time, `metres` of route, `clearance` the tightest
    // metres to a solid.
    static double score(double seconds, double metres, double clearance);
    // Positions i whose score is more than kMuchHarder times the hardest of
    // the (up to) three after it. The last level has none after it.
    static std::vector<size_t> tooHard(const std::vector<double>& scores);

    static constexpr double kMuchHarder = 1.25;
};

}  // namespace parkline
