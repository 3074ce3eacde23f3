// A parking-lot scene built in code for the renderer's tests, screenshots
// and benchmarks: ground with markings, a coloured bay with border and guide
// lines, props, a car and the driving HUD. The game's own scenes are drawn
// the same way.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Ref.h"

namespace platform {

class Engine;
class GameObject;

class DemoScene {
public:
    struct Options {
        // Props only: no car, no HUD (the benchmark's reference scene).
        bool propsOnly = false;
        // Shows the small parking camera view.
        bool parkingCamera = true;
    };
    // Builds the scene's objects into the engine's current scene.
    static DemoScene build(Engine& engine, Options options);

    Ref<GameObject> car;
    Ref<GameObject> bay;  // centre of the target bay, on the ground
    glm::vec4 bayColor{0.0f};
    Ref<GameObject> mainCamera, parkingCamera;
    Ref<GameObject> canvas;
};

}  // namespace platform
