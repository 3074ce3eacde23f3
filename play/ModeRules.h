// What differs between the game modes in the gameplay scene: vehicle, hit
// counting, failing or respawning, analytics prefixes and the HUD layout.
#pragma once

#include <string_view>

namespace parkline {

class ModeRules {
public:
    enum class Vehicle { SelectedCar, Truck, None };
    // Which HUD entries showObjects() shows.
    enum class Hud { All, AllButLast, AllButSixthAndLast };

    int mode = -1;
    std::string_view analyticsPrefix;  // empty: no level events
    std::string_view failPrefix;       // empty: no "_fail" event
    Vehicle vehicle = Vehicle::None;
    bool countsEveryCollision = false;  // otherwise each object once per level
    bool fatal = false;                 // out of hits fails the level
    bool respawns = false;              // uses path points: checkpoints and respawns
    bool steeringOnly = false;
    bool letsGoNotice = true;
    Hud hud = Hud::AllButLast;

    // The rules of mode index `mode`; an unknown index gets rules with no
    // vehicle (the scene cannot play it).
    static const ModeRules& of(int mode);
    bool playable() const { return vehicle != Vehicle::None; }
};

}  // namespace parkline
