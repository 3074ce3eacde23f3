// The gameplay scene's driving HUD, views and sensor: joins the vehicle
// package's on-screen controls to the HUD objects, adds the parking camera,
// the camera orbit with its drag area, the see-through volume and the target
// pointer, and fits every drivable vehicle with its proximity sensor.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace parkline {

class GameplayManager;

class HudContent {
public:
    // The parking camera's view as shares of the screen (x, y from the
    // top-left, width, height): right of the screen, below the top buttons and
    // above the driving controls at every aspect from 4:3 to 21:9.
    static constexpr glm::vec4 parkingView{0.73f, 0.17f, 0.26f, 0.30f};
    // Side of the round HUD buttons, canvas units.
    static constexpr float roundButton = 120.0f;

    // After the scene's HUD, panels and camera exist (same construction).
    static void dressScene(platform::Engine& e, GameplayManager& gm);
    // Every drivable vehicle, after its anchors and chassis collider exist.
    static void fitVehicle(platform::GameObject& root);
};

}  // namespace parkline
