// `parkline generate-levels --mode M --from K --to L --seed S`: makes levels
// K to L of mode M with the level generator, records each layout into its
// asset through the authoring path, proves it with the autopilot in a
// separate headless run, and only then writes the layout, the asset and the
// mode table entry into the data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace parkline {

struct GenerateOptions {
    int mode = 0;
    int from = 1, to = 1;
    uint64_t seed = 1;
    int attempts = 8;  // seeds tried per level before giving up on it
    // Overrides of the level curve, for trying a single level.
    std::optional<float> laneRatio, bayGap, pathLength;
    std::optional<int> turns, bays, slalomCones, gates;
    // A parallel bay of this gap, a bay to back into at this angle, a ramp.
    std::optional<float> parallelGap, bayAngle, rampSlope, rampHeight;
};

// 0 when every level was written; 2 when a parameter cannot make a drivable
// level (named in the message); 1 when a level was not proven or a file
// could not be written (levels proven before it stay written).
int runGenerateLevels(const GenerateOptions& options);

}  // namespace parkline
