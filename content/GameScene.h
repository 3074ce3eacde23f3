// Builds the "GameScene" gameplay scene: the level controller with every
// object its fields name (object name = field name), the HUD, panels and
// sounds, the running level, the mode table from data/ and the vehicles.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Engine.h"

namespace parkline {

class GameScene {
public:
    static constexpr std::string_view name = "GameScene";

    // The HUD group `objects`, in this fixed order. Entry 6 (speedButtons) is
    // hidden in mode 5's races; the last (RespawnButton) is shown only in
    // modes 0 and 2.
    static constexpr std::array<std::string_view, 8> hudEntries = {
        "PauseButton", "HitsPanel",       "LevelPanel",   "Controls",
        "GearPanel",   "IndicatorButton", "speedButtons", "RespawnButton",
    };

    static void build(platform::Engine& engine);
    // The build-list entry.
    static platform::SceneEntry entry();
};

// The builder under its own name, for the build list.
void buildGameScene(platform::Engine& engine);

}  // namespace parkline
