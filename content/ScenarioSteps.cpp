#include "content/ScenarioSteps.h"

namespace parkline {

void ScenarioSteps::install(platform::ScenarioRunner& runner) {
    // The gameplay scene adds its steps here (park, collide, teleport, drive).
    (void)runner;
}

}  // namespace parkline
