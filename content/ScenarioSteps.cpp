#include "content/ScenarioSteps.h"

#include "content/GameSceneScenarioSteps.h"

namespace parkline {

void ScenarioSteps::install(platform::ScenarioRunner& runner) {
    GameSceneScenarioSteps::install(runner);
}

}  // namespace parkline
