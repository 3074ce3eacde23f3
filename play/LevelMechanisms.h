// Joins each elevator the level placed to the two station markers that
// follow it in the records, and puts it back to its waiting state (an
// elevator reused from the pool may have travelled in the last level).
#pragma once

#include "play/LevelLoader.h"

namespace parkline {

class LevelMechanisms {
public:
    static void join(const LevelLoader& loader);
};

}  // namespace parkline
