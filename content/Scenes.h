// The game's build list and the engine set-up every run shares (headless or
// windowed): scenes by name in build order, with "MainMenu" at index 1.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace parkline {

class Scenes {
public:
    static std::vector<platform::SceneEntry> buildList();
    // Build list, allowed web pages, systems.
    static void install(platform::Engine& engine);
};

}  // namespace parkline
