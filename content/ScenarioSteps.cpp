/*
 * Passes one runner to three step sets in turn, so a single call registers the steps of all three.
 */
#include "content/ScenarioSteps.h"

#include "content/AdScenarioSteps.h"
#include "content/GameSceneScenarioSteps.h"
#include "content/ParkingJamScenarioSteps.h"

namespace parkline {

void ScenarioSteps::install(platform::ScenarioRunner& runner) {
    GameSceneScenarioSteps::install(runner);
    AdScenarioSteps::install(runner);
    ParkingJamScenarioSteps::install(runner);
}

}  // namespace parkline
