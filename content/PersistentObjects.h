// The objects a run keeps across scenes. The splash scene (first of every
// launch) makes each of them; a scene opened directly may carry its own
// copies, which give way to the first ones. A new persistent object is one
// more entry in makers().
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace parkline {

class PersistentObjects {
public:
    using Maker = void (*)(platform::Engine&);
    // Volume the music plays at when it is on.
    static constexpr float kMusicVolume = 0.5f;

    // The persistent object makers the splash scene runs, in order. Every
    // other scene runs them too, for a run that did not start in the splash.
    static const std::vector<Maker>& makers();
    static void makeAll(platform::Engine& engine);

    // The background music: a MusicScript with the source that plays it.
    static void music(platform::Engine& engine);
};

}  // namespace parkline
