/*
 * Turns the command line's choices into a running game: it checks them, stores mode, level and
 * vehicle in the saved prefs, changes the simulated device and then loads one scene. The engine is
 * then driven by the window loop, or by a fixed-step loop here when headless or when no window
 * opens. Device and prefs are set before the scene loads, so its first frame already sees them.
 * Exit code 2 means a choice was refused.
 */
#include "app/PlayCommand.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameSession.h"
#include "app/LevelChoice.h"
#include "content/AdSetup.h"
#include "content/GameScene.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/window/WindowLoop.h"
#include "state/Keys.h"

namespace parkline {

int runPlay(const PlayOptions& o) {
    GameSession session(o.dataDir, /*inMemory=*/false);
    platform::Engine& engine = session.engine();
    platform::PrefStore& prefs = engine.prefs();
    // Checked before the writes below, so a refused mode or level never reaches the saves. The
    // stored mode goes in too, for a --level given without --mode.
    if (auto why = LevelChoice::problem(o.mode, o.level, state::keys::Mode.read(prefs));
        !why.empty()) {
        std::cerr << "play: " << why << "\n";
        return 2;
    }
    AdSetup::forPlay(engine, o.ads);
    if (o.mode) state::keys::Mode.write(prefs, *o.mode);
    if (o.level) state::keys::CurrentLevel.write(prefs, *o.level);
    if (o.vehicle) state::keys::CurrentVehicle.write(prefs, *o.vehicle);
    // The argument of value_or is evaluated even when --scene is given, so the build list must
    // have at least one entry.
    std::string scene = o.scene.value_or(engine.buildList().front().name);
    // An explicit --scene wins; otherwise choosing a mode, level or vehicle skips the first scene.
    if (!o.scene && (o.mode || o.level || o.vehicle)) scene = "GameScene";
    if (engine.sceneIndex(scene) < 0) {
        std::cerr << "play: unknown scene \"" << scene << "\"\n";
        return 2;
    }
    platform::Device& d = session.device();
    if (o.device.processor) d.processorName = *o.device.processor;
    if (o.device.gpu) d.graphicsDeviceName = *o.device.gpu;
    if (o.device.graphicsApi) d.graphicsApiName = *o.device.graphicsApi;
    if (o.device.memoryMb) d.systemMemoryMb = *o.device.memoryMb;
    // The option says offline and the device says online, hence the negation: --offline gives
    // online = false.
    if (o.device.offline) d.online = !*o.device.offline;
    d.setResolution(o.width, o.height, o.fullscreen);
    // Only a start straight in a level needs the defaults now, for the device
    // as told; any other start reaches them through the menu's own first run.
    if (scene == GameScene::name) session.enterLevel();
    platform::Log::info("Saves in " + session.dataDir().string());
    engine.loadSceneNow(scene);
    if (!o.headless) {
        platform::WindowOptions w;
        w.fullscreen = o.fullscreen;
        w.width = o.width;
        w.height = o.height;
        w.vsync = o.vsync;
        w.seconds = o.seconds;
        w.screenshotDir = (session.dataDir() / "screenshots").string();
        // A result of 0 means the window ran and the game is over. Otherwise the same engine, with
        // its scene already loaded, goes on in the headless loop.
        if (platform::WindowLoop::run(engine, w) == 0) return 0;
        platform::Log::warning("No window could be opened; the game runs headless");
    }
    platform::Log::info("Running headless on scene \"" + scene + "\"");
    const double dt = 1.0 / 60.0;
    double t = 0;
    auto next = std::chrono::steady_clock::now();
    // The limit counts game time, one dt per step: --seconds 2 ends after about 120 steps. At 0
    // only a quit request ends the loop.
    while (!engine.quitRequested() && (o.seconds <= 0 || t < o.seconds)) {
        engine.step(dt);
        t += dt;
        // Paced to real time, like a window's frame loop.
        next += std::chrono::microseconds(16667);
        // The deadline advances by a fixed amount instead of restarting from now, so after a slow
        // step the next sleeps are shorter and the pace recovers.
        std::this_thread::sleep_until(next);
    }
    platform::Log::info("Stopped on scene \"" + engine.activeScene() + "\" after " +
                        std::to_string(t) + " s");
    return 0;
}

}  // namespace parkline
