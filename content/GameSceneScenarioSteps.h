// Scenario steps and object names for the gameplay scene: park the car in
// the current bay, report a collision, teleport, hold driving inputs, and
// name placed props by template number or as solid scenery.
#pragma once

#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

class GameplayManager;

class GameSceneScenarioSteps {
public:
    // Adds the steps "park", "collide", "teleport", "drive" and the object
    // references {"model": N, "index": k} and {"solid": k}.
    static void install(platform::ScenarioRunner& runner);

    // The scene's controller with a spawned car; throws ScenarioError otherwise.
    static GameplayManager& gameplay(platform::ScenarioRunner& runner);
    // Puts the car at rest in the middle of the current bay's inner area,
    // facing along the bay. False (nothing moved) when there is no such bay.
    static bool parkInCurrentBay(GameplayManager& gm);
    // The k-th solid scenery prop (not a role object) the running level placed.
    static platform::GameObject* solidProp(const GameplayManager& gm, size_t k);
};

}  // namespace parkline
