#include "content/ScenarioSteps.h"

#include "content/GameSceneScenarioSteps.h"
#include "content/ParkingJamScenarioSteps.h"

namespace parkline {

void ScenarioSteps::install(platform::ScenarioRunner& runner) {
    GameSceneScenarioSteps::install(runner);
    ParkingJamScenarioSteps::install(runner);
}

}  // namespace parkline
