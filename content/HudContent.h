// The gameplay scene's driving HUD, views and sensor: joins the vehicle
// package's on-screen controls to the HUD objects, adds the parking camera,
// the camera orbit with its drag area, the see-through volume and the target
// pointer, and fits every drivable vehicle with its proximity sensor.
#pragma once

#include "platform/core/Engine.h"

namespace parkline {

class GameplayManager;

class HudContent {
public:
    // Size of the parking camera's view, as a share of the screen.
    static constexpr float parkingViewShare = 0.3f;

    // After the scene's HUD, panels and camera exist (same construction).
    static void dressScene(platform::Engine& e, GameplayManager& gm);
    // Every drivable vehicle, after its anchors and chassis collider exist.
    static void fitVehicle(platform::GameObject& root);
};

}  // namespace parkline
