#include "app/ScreenshotCommand.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameSession.h"
#include "app/LevelChoice.h"
#include "content/AdSetup.h"
#include "content/GameScene.h"
#include "content/ScenarioSteps.h"
#include "platform/log/Log.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/window/OffscreenRenderer.h"
#include "state/Keys.h"

namespace parkline {

namespace {

// Runs the scenario script that sets the picture up; false when it cannot run.
bool runSetUp(platform::Engine& engine, const ScreenshotOptions& o) {
    std::ifstream in(o.scenario, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "screenshot: scenario " << o.scenario << " cannot be read\n";
        return false;
    }
    AdSetup::forScenario(engine, o.ads);
    platform::ScenarioRunner runner(engine);
    ScenarioSteps::install(runner);
    const auto outcome = runner.run(text.str(), o.scenario);
    if (outcome == platform::ScenarioRunner::CannotRun) {
        std::cerr << "screenshot: scenario " << runner.error() << "\n";
        return false;
    }
    if (outcome == platform::ScenarioRunner::Failed)
        std::cerr << "screenshot: scenario " << o.scenario << " had failed expectations\n";
    return true;
}

}  // namespace

int runScreenshot(const ScreenshotOptions& o) {
    // Without a display, render with the offscreen video driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameSession session(std::nullopt, /*inMemory=*/true);
    platform::Engine& engine = session.engine();
    if (o.scenario.empty() && engine.sceneIndex(o.scene) < 0) {
        std::cerr << "screenshot: unknown scene \"" << o.scene << "\"\n";
        return 2;
    }
    if (auto why = LevelChoice::problem(o.mode, o.level, state::keys::Mode.read(engine.prefs()));
        !why.empty()) {
        std::cerr << "screenshot: " << why << "\n";
        return 2;
    }
    // A picture of a level starts as the level does on a fresh install (a
    // set-up script writes its own prefs, and --quality goes on top).
    if (o.scenario.empty() && o.scene == GameScene::name) session.enterLevel();
    state::keys::Quality.write(engine.prefs(), o.quality);
    if (o.mode) state::keys::Mode.write(engine.prefs(), *o.mode);
    if (o.level) state::keys::CurrentLevel.write(engine.prefs(), *o.level);
    if (o.vehicle) state::keys::CurrentVehicle.write(engine.prefs(), *o.vehicle);
    session.device().setResolution(o.width, o.height, false);
    // The renderer first, so the scene starts seeing the graphics device.
    std::string error;
    auto shot = platform::OffscreenRenderer::open(engine, {o.width, o.height}, &error, true);
    if (!shot) {
        std::cerr << "screenshot: no offscreen rendering here: " << error << "\n";
        return 1;
    }
    if (o.scenario.empty()) {
        AdSetup::forPlay(engine, o.ads);
        engine.loadSceneNow(o.scene);
    } else if (!runSetUp(engine, o)) {
        return 2;
    }
    engine.run(o.at);
    if (!platform::OffscreenRenderer::writePng(o.out, shot->capture(), shot->size())) {
        std::cerr << "screenshot: could not render " << o.out << " (see the log)\n";
        return 1;
    }
    std::cout << "screenshot: " << o.out << " (" << o.width << "x" << o.height << ", scene \""
              << engine.activeScene() << "\" at " << o.at << " s)\n";
    return 0;
}

}  // namespace parkline
