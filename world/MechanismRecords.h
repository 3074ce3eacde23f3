// Template numbers of the mechanisms and the order rules of their records:
// an elevator is followed by its two stations, a moving platform by its
// start and end markers. Checked before a level is placed.
#pragma once

#include <cstdint>
#include <string>

#include "world/ScriptableLevel.h"

namespace parkline {

class MechanismRecords {
public:
    static constexpr int32_t elevator = 385;
    static constexpr int32_t elevatorLower = 386;  // point1
    static constexpr int32_t elevatorUpper = 387;  // point2
    static constexpr int32_t finishLine = 395;

    static bool isPlatform(int32_t n);

    // What is wrong with the level's mechanisms ("record <i>: <reason>"),
    // or empty.
    static std::string problem(const ScriptableLevel& level);
};

}  // namespace parkline
