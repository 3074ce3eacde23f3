#include "app/ScreenshotCommand.h"

#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "app/LevelChoice.h"
#include "platform/log/Log.h"
#include "platform/render/OffscreenRenderer.h"
#include "state/Keys.h"

namespace parkline {

int runScreenshot(const ScreenshotOptions& o) {
    // Without a display, render with the offscreen video driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameSession session(std::nullopt, /*inMemory=*/true);
    platform::Engine& engine = session.engine();
    if (engine.sceneIndex(o.scene) < 0) {
        std::cerr << "screenshot: unknown scene \"" << o.scene << "\"\n";
        return 2;
    }
    if (auto why = LevelChoice::problem(o.mode, o.level, state::keys::Mode.read(engine.prefs()));
        !why.empty()) {
        std::cerr << "screenshot: " << why << "\n";
        return 2;
    }
    state::keys::Quality.write(engine.prefs(), o.quality);
    if (o.mode) state::keys::Mode.write(engine.prefs(), *o.mode);
    if (o.level) state::keys::CurrentLevel.write(engine.prefs(), *o.level);
    if (o.vehicle) state::keys::CurrentVehicle.write(engine.prefs(), *o.vehicle);
    session.device().setResolution(o.width, o.height, false);
    engine.loadSceneNow(o.scene);
    engine.run(o.at);
    if (!platform::renderToPng(engine, o.out, o.width, o.height)) {
        std::cerr << "screenshot: could not render " << o.out << " (see the log)\n";
        return 1;
    }
    std::cout << "screenshot: " << o.out << " (" << o.width << "x" << o.height << ", scene \""
              << o.scene << "\" at " << o.at << " s)\n";
    return 0;
}

}  // namespace parkline
