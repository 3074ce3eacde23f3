// The gameplay scene's driving HUD, built once with its final components:
// pause, hits, level number, the driving layer (the vehicle package's
// pedals, wheel and touch buttons, the layout chooser, the sound and music
// toggles), the gear selector, hazard lights, speed steps, respawn and the
// tutorial hints; then the views (parking camera and its frame, the camera
// orbit with its drag area, the see-through volume, the view buttons and the
// target pointer). Also fits every drivable vehicle with its proximity sensor.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiKit.h"

namespace parkline {

class GameplayCameras;
class GameplayManager;
class HudControls;

class HudContent {
public:
    // The parking camera's view as shares of the screen (x, y from the
    // top-left, width, height): right of the screen, below the top buttons and
    // above the driving controls at every aspect from 4:3 to 21:9.
    static constexpr glm::vec4 parkingView{0.73f, 0.17f, 0.26f, 0.30f};
    // Side of the round HUD buttons, canvas units.
    static constexpr float roundButton = 120.0f;
    // The face of the HUD's and its panels' text buttons, and their text size.
    static inline const platform::UiKit::Look buttonFace{"rounded", {0.15f, 0.15f, 0.18f, 0.85f}};
    static constexpr float buttonText = 36.0f;
    // The gold of the parking view's frame, the target pointer and the
    // loading screen's frame and bar.
    static constexpr glm::vec4 accent{1.0f, 0.78f, 0.2f, 1};

    // The HUD on `canvas`, its objects in `gm` and `hud`; returns the driving
    // layer, which the views join.
    static platform::GameObject& buildHud(platform::Engine& e, platform::GameObject& canvas,
                                          GameplayManager& gm, HudControls& hud);
    // After the panels and sounds: the views, their frame last on `canvas`,
    // their buttons and the pointer on the driving layer `controls`.
    static void buildViews(platform::Engine& e, platform::GameObject& canvas,
                           platform::GameObject& controls, GameplayManager& gm,
                           GameplayCameras& views);
    // A hidden tutorial hint: a card showing the sprite of its own name (the
    // control it teaches) with one line of text on its child name + " text".
    static platform::GameObject& hint(platform::Engine& e, platform::GameObject& parent,
                                      const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                                      const std::string& line);
    // Every drivable vehicle, after its anchors and chassis collider exist.
    static void fitVehicle(platform::GameObject& root);
};

}  // namespace parkline
