#include "content/ScenarioSteps.h"

#include "content/AdScenarioSteps.h"
#include "content/GameSceneScenarioSteps.h"

namespace parkline {

void ScenarioSteps::install(platform::ScenarioRunner& runner) {
    GameSceneScenarioSteps::install(runner);
    AdScenarioSteps::install(runner);
}

}  // namespace parkline
