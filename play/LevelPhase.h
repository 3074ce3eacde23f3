// The phase a level is in, from its start to leaving it. The gameplay
// controller keeps one and can be asked for it; its flags follow from it.
#pragma once

#include <string_view>

namespace parkline {

enum class LevelPhase {
    Loading,    // level start until the loading panel closes
    FlyIn,      // the camera anchor flies to the car; HUD hidden
    Running,    // HUD shown, bays and hits counted
    Paused,     // time scale 0, HUD hidden
    Completed,  // last bay used or race won: orbit, then the complete panel
    Failed,     // out of hits (fatal modes), race lost, or the level cannot be played
    Leaving,    // a navigation action is pending
};

std::string_view levelPhaseName(LevelPhase phase);

}  // namespace parkline
