// Builds the "MainMenu" scene: the garage showroom backdrop with its camera,
// the menu controller with every object its fields name (object name =
// field name, list entries field name + index), the main menu, mode
// selection, level lists, settings, notices and the loading panel.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"

namespace parkline {

class MenuScene {
public:
    static constexpr std::string_view name = "MainMenu";
    static constexpr int kLevelButtons = 30;

    static void build(platform::Engine& engine);
    // The build-list entry.
    static platform::SceneEntry entry();
};

}  // namespace parkline
