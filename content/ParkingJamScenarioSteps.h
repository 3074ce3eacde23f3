// Scenario steps for the parking-jam scene: drive one car of the lot, or
// clear the lot at once.
#pragma once

#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

class ParkingJamScenarioSteps {
public:
    // {"jam_tap": {"car": k, "dir": "forward" | "back"}} and {"jam_solve": true}.
    static void install(platform::ScenarioRunner& runner);
};

}  // namespace parkline
