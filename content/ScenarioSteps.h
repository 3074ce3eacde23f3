// Scenario steps and object names that only this game's scenes understand
// (registered into the generic runner by the app).
#pragma once

#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

class ScenarioSteps {
public:
    static void install(platform::ScenarioRunner& runner);
};

}  // namespace parkline
