#include "app/ScreenshotCommand.h"

#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/Button.h"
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
    state::keys::Quality.write(engine.prefs(), o.quality);
    if (o.mode) state::keys::Mode.write(engine.prefs(), *o.mode);
    if (o.level) state::keys::CurrentLevel.write(engine.prefs(), *o.level);
    if (o.vehicle) state::keys::CurrentVehicle.write(engine.prefs(), *o.vehicle);
    for (const std::string& kv : o.prefs) {
        const auto eq = kv.find('=');
        char* end = nullptr;
        const long value = eq == std::string::npos ? 0 : std::strtol(kv.c_str() + eq + 1, &end, 10);
        if (eq == std::string::npos || eq == 0 || !end || *end != '\0') {
            std::cerr << "screenshot: --pref wants KEY=VALUE (a whole number), got \"" << kv
                      << "\"\n";
            return 2;
        }
        engine.prefs().setInt(kv.substr(0, eq), static_cast<int32_t>(value));
    }
    session.device().setResolution(o.width, o.height, false);
    // The renderer first, so the scene starts seeing the graphics device.
    std::string error;
    auto shot = platform::OffscreenRenderer::open(engine, {o.width, o.height}, &error, true);
    if (!shot) {
        std::cerr << "screenshot: no offscreen rendering here: " << error << "\n";
        return 1;
    }
    engine.loadSceneNow(o.scene);
    engine.run(o.at);
    for (const std::string& name : o.presses) {
        platform::GameObject* target = engine.find(name);
        auto* button = target ? target->getComponent<platform::Button>() : nullptr;
        if (!button) {
            std::cerr << "screenshot: no shown button \"" << name << "\" to press\n";
            return 2;
        }
        button->click();
        engine.run(o.then);
    }
    if (!platform::OffscreenRenderer::writePng(o.out, shot->capture(), shot->size())) {
        std::cerr << "screenshot: could not render " << o.out << " (see the log)\n";
        return 1;
    }
    std::cout << "screenshot: " << o.out << " (" << o.width << "x" << o.height << ", scene \""
              << o.scene << "\" at " << o.at << " s)\n";
    return 0;
}

}  // namespace parkline
