// Builds the "splash" scene, first of every launch: the game's title, a
// short presentation stepped by splashSceneHandling, a loading bar over the
// wait for the menu, the device display and the run's persistent objects.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"

namespace parkline {

class SplashScene {
public:
    static constexpr std::string_view name = "splash";
    // Each presentation card shows this long before the next.
    static constexpr float kStepSeconds = 2.8f;

    static void build(platform::Engine& engine);
    // The build-list entry.
    static platform::SceneEntry entry();
};

}  // namespace parkline
