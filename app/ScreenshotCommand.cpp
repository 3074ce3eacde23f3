#include "app/ScreenshotCommand.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/render/OffscreenRenderer.h"
#include "state/Keys.h"

namespace parkline {

namespace {

// Runs the handler on the first component of the class that has it.
bool callHandler(platform::Engine& engine, const std::string& call) {
    const auto dot = call.find('.');
    if (dot == std::string::npos) return false;
    const std::string cls = call.substr(0, dot), name = call.substr(dot + 1);
    const platform::Component::Handler* found = nullptr;
    engine.forEachObject([&](platform::GameObject& o) {
        for (const auto& c : o.components())
            if (!found && c->className() == cls) found = c->handler(name);
    });
    if (found) found->call(0);
    return found != nullptr;
}

}  // namespace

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
    for (const std::string& p : o.prefs) {
        const auto eq = p.find('=');
        int32_t value = 0;
        const char* end = p.data() + p.size();
        if (eq == std::string::npos || eq == 0 ||
            std::from_chars(p.data() + eq + 1, end, value).ptr != end) {
            std::cerr << "screenshot: --pref must be KEY=NUMBER, got \"" << p << "\"\n";
            return 2;
        }
        engine.prefs().setInt(p.substr(0, eq), value);
    }
    session.device().setResolution(o.width, o.height, false);
    engine.loadSceneNow(o.scene);
    if (!o.calls.empty()) engine.step(1.0 / 60.0);
    for (const std::string& call : o.calls)
        if (!callHandler(engine, call)) {
            std::cerr << "screenshot: no handler \"" << call << "\" in scene \"" << o.scene
                      << "\"\n";
            return 2;
        }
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
