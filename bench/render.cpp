// Frames per second of the renderer at 1280x720 offscreen on the software
// rasteriser with two threads (LP_NUM_THREADS=2 unless set), for a running
// level of "GameScene", the menu's garage view and the demo lot, each beside the same scene with
// its props only (no car, no HUD). Counters: fps, the game's frame (logic, physics, UI) and the
// drawing in milliseconds, and the game's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <tuple>

#include "content/GameCatalogue.h"
#include "content/Scenes.h"
#include "menu/MenuManager.h"
#include "platform/core/AssetPath.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/testsupport/DemoScene.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/window/OffscreenRenderer.h"
#include "play/GameplayManager.h"
#include "state/Keys.h"
#include "world/LevelAssetLoader.h"
#include "world/ModeTable.h"

using namespace platform;

namespace {

constexpr glm::ivec2 kSize{1280, 720};

struct World {
    MemoryPrefStore prefs;
    Device device;
    Engine engine{prefs, device};
    World() {
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        Log::setConsole(false);
        device.setResolution(kSize.x, kSize.y, false);
    }
};

void hide(Engine& e, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (GameObject* o = e.findAny(n)) o->setActive(false);
}

// Steps and draws frames; the game's step and the drawing timed apart.
void frames(benchmark::State& state, World& w, int quality) {
    std::string error;
    auto r = OffscreenRenderer::open(w.engine, kSize, &error);
    if (!r) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    r->renderer().setQuality(quality);
    for (int i = 0; i < 10; ++i) {  // shaders compiled, caches warm
        w.engine.step(1.0 / 60);
        r->render();
        r->finish();
    }
    using clock = std::chrono::steady_clock;
    double stepMs = 0, drawMs = 0;
    int redraws = 0;
    for (auto _ : state) {
        const auto a = clock::now();
        w.engine.step(1.0 / 60);
        const auto b = clock::now();
        r->render();
        r->finish();
        const auto c = clock::now();
        stepMs += std::chrono::duration<double, std::milli>(b - a).count();
        redraws += r->renderer().stats().scene.shadowRedraws;
        drawMs += std::chrono::duration<double, std::milli>(c - b).count();
    }
    const double n = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["game_ms"] = stepMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["game_share_pct"] = 100.0 * stepMs / (stepMs + drawMs);
    const RenderStats& s = r->renderer().stats();
    state.counters["draws"] = s.scene.drawCalls;
    state.counters["triangles"] = double(s.scene.triangles);
    state.counters["moving_casters"] = s.scene.movingCasters;
    state.counters["shadow_redraws_pct"] = 100.0 * redraws / n;
}

// A level (level 1 of the simple mode unless given), after its fly-in,
// driving forward.
void gameScene(benchmark::State& state, bool propsOnly, int mode = 0, int level = 1) {
    World w;
    parkline::Scenes::install(w.engine);
    state::keys::Mode.write(w.prefs, mode);
    state::keys::CurrentLevel.write(w.prefs, level);
    state::keys::CurrentVehicle.write(w.prefs, 0);
    state::keys::FirstTimeLevel.write(w.prefs, 1);  // no first-time chooser
    state::keys::Quality.write(w.prefs, 2);         // "high": the floor is drawn
    w.engine.loadSceneNow("GameScene");
    w.engine.run(6.0);  // past the camera's fly-in: the level runs, the HUD shows
    DrivingControls::of(w.engine).gasPressed = true;
    w.engine.run(1.0);
    if (propsOnly) {
        hide(w.engine, {"Canvas"});
        if (auto* gm = w.engine.findComponent<parkline::GameplayManager>())
            if (GameObject* car = gm->currentVehicle.get()) car->setActive(false);
    }
    frames(state, w, int(state.range(0)));
}

// The shipped level with the most placement records: (mode, level, records).
std::tuple<int, int, size_t> busiestLevel() {
    std::tuple<int, int, size_t> best{0, 1, 0};
    auto table = parkline::ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return best;
    for (size_t m = 0; m < table.table->modes.size(); ++m) {
        const auto& levels = table.table->modes[m].Levels;
        for (size_t l = 1; l < levels.size(); ++l) {
            auto r = parkline::LevelAssetLoader::load(platform::AssetPath::of(levels[l].asset),
                                                      parkline::GameCatalogue::get(),
                                                      levels[l].race.has_value());
            if (r && r.level->models.size() > std::get<2>(best))
                best = {int(m), int(l), r.level->models.size()};
        }
    }
    return best;
}

// The menu's garage view: the showroom with the vehicle on its turntable
// and the garage panel over it.
void GarageView(benchmark::State& state) {
    World w;
    parkline::Scenes::install(w.engine);
    state::keys::FirstTime.write(w.prefs, 1);
    state::keys::Quality.write(w.prefs, 2);
    w.engine.loadSceneNow("MainMenu");
    w.engine.run(4.0);  // past the loading panel
    if (auto* m = w.engine.findComponent<parkline::MenuManager>()) {
        m->menuToGarage();
        parkline::MenuManager::show(m->menupanel, false);
        parkline::MenuManager::show(m->GaragePanel, true);
        m->Checkvehicles();
        m->changeCamAnimation(0);
    }
    w.engine.run(1.0);
    frames(state, w, int(state.range(0)));
}

void demoScene(benchmark::State& state, bool propsOnly) {
    World w;
    DemoScene::build(w.engine, {propsOnly, true});
    w.engine.run(0.5);
    frames(state, w, int(state.range(0)));
}

void GameSceneLevel(benchmark::State& state) {
    gameScene(state, false);
}
// Goal: 60 fps at quality 2.
void GameSceneBusiestLevel(benchmark::State& state) {
    const auto [mode, level, records] = busiestLevel();
    state.counters["mode"] = mode;
    state.counters["level"] = level;
    state.counters["records"] = double(records);
    gameScene(state, false, mode, level);
}
void GameSceneProps(benchmark::State& state) {
    gameScene(state, true);
}
void DemoLot(benchmark::State& state) {
    demoScene(state, false);
}
void DemoLotProps(benchmark::State& state) {
    demoScene(state, true);
}

// Argument: the graphics quality level. Frames are timed in wall-clock
// milliseconds (the rasteriser works in threads of its own).
void frameTiming(benchmark::internal::Benchmark* b) {
    b->ArgName("quality")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
}
void everyQuality(benchmark::internal::Benchmark* b) {
    frameTiming(b);
    b->Arg(0)->Arg(2)->Arg(5);
}

BENCHMARK(GameSceneLevel)->Apply(everyQuality);
BENCHMARK(GameSceneBusiestLevel)->Apply(frameTiming)->Arg(2);
BENCHMARK(GameSceneProps)->Apply(everyQuality);
BENCHMARK(DemoLot)->Apply(everyQuality);
BENCHMARK(DemoLotProps)->Apply(everyQuality);
BENCHMARK(GarageView)->Apply(everyQuality);

}  // namespace
