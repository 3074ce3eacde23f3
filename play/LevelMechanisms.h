// Joins each elevator the level placed to the two station markers that
// follow it in the records, and puts it back to its waiting state (an
// elevator reused from the pool may have travelled in the last level).
// Mechanisms whose speeds could never bring them to a station are reported.
#pragma once

#include <string>

#include "play/LevelLoader.h"

namespace parkline {

class LevelMechanisms {
public:
    // What makes the level unplayable ("elevator \"Elevator\" (385): ..."),
    // or empty.
    static std::string join(const LevelLoader& loader);
};

}  // namespace parkline
