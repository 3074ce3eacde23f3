// Frames per second of the renderer at 1280x720 offscreen on the software
// rasteriser, for a running level of "GameScene", the menu's garage view and
// the demo lot, each beside the same scene with its props only (no car, no
// HUD). Counters: fps, the game's frame (logic, physics, UI) and the drawing
// in milliseconds, and the game's share.
//
// The VsBare cases draw each frame twice: ours (the whole frame, HUD
// included), then the geometry our main view drew (same meshes, instances and
// placements) with BareRenderer, one pass and one plain shader, in the same
// context and framebuffer. `vs_bare` is ours / bare. Their argument is the
// rasteriser's thread count (LP_NUM_THREADS, read when a context is made);
// 0 means all cores. The other cases run at LP_NUM_THREADS=2 unless set.
//   taskset -c 0-14 build/bench/bench_render --benchmark_filter=VsBare
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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
#include "platform/window/BareRenderer.h"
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

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point a) {
    return std::chrono::duration<double, std::milli>(Clock::now() - a).count();
}

// Steps and draws frames; the game's step and the drawing timed apart. With
// `bare`, each frame's main view is drawn again by BareRenderer, timed apart.
enum class Extra { None, Bare, Stages };

void frames(benchmark::State& state, World& w, int quality, Extra extra = Extra::None) {
    const bool bare = extra == Extra::Bare;
    std::string error;
    auto r = OffscreenRenderer::open(w.engine, kSize, &error);
    if (!r) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    r->renderer().setQuality(quality);
    BareRenderer plain(r->gles());
    double bareCpuMs = 0;
    auto drawBare = [&] {
        const auto c = Clock::now();
        plain.draw(r->renderer().scene().lastMainView());
        bareCpuMs += msSince(c);
        r->finish();
    };
    for (int i = 0; i < 10; ++i) {  // shaders compiled, caches warm
        w.engine.step(1.0 / 60);
        r->render();
        r->finish();
        if (bare) drawBare();
    }
    r->renderer().probe().enable(extra == Extra::Stages);
    r->renderer().probe().clear();
    double stepMs = 0, drawMs = 0, bareMs = 0, cpuMs = 0;
    bareCpuMs = 0;
    int redraws = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        const double bareBefore = bareMs;
        w.engine.step(1.0 / 60);
        stepMs += msSince(a);
        const auto b = Clock::now();
        r->render();
        r->finish();
        drawMs += msSince(b);
        redraws += r->renderer().stats().scene.shadowRedraws;
        cpuMs += r->renderer().stats().cpuMilliseconds;
        if (bare) {
            const auto c = Clock::now();
            drawBare();
            bareMs += msSince(c);
        }
        state.SetIterationTime(1e-3 * msSince(a) - 1e-3 * (bare ? bareMs - bareBefore : 0));
    }
    const double n = double(state.iterations());
    state.counters["fps"] = 1000.0 * n / (stepMs + drawMs);
    state.counters["game_ms"] = stepMs / n;
    state.counters["draw_ms"] = drawMs / n;
    // The part of the drawing on the calling thread (ours and the GL driver's
    // vertex work), which more rasteriser threads do not speed up.
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["game_share_pct"] = 100.0 * stepMs / (stepMs + drawMs);
    const RenderStats& s = r->renderer().stats();
    state.counters["draws"] = s.scene.drawCalls;
    state.counters["views"] = s.scene.views;
    state.counters["triangles"] = double(s.scene.triangles);
    state.counters["moving_casters"] = s.scene.movingCasters;
    state.counters["shadow_redraws_pct"] = 100.0 * redraws / n;
    if (extra == Extra::Stages) {
        const double pixels = double(kSize.x) * double(kSize.y);
        for (size_t i = 0; i < size_t(FrameStage::Count); ++i) {
            const StageCost& c = r->renderer().probe().costs()[i];
            const std::string name = stageName(FrameStage(i));
            state.counters[name + "_ms"] = c.milliseconds / n;
            state.counters[name + "_px"] = double(c.fragments) / n / pixels;
        }
    }
    if (bare) {
        state.counters["bare_ms"] = bareMs / n;
        state.counters["bare_cpu_ms"] = bareCpuMs / n;
        state.counters["vs_bare"] = drawMs / bareMs;
        state.counters["bare_draws"] = plain.drawCalls();
        state.counters["bare_triangles"] = double(plain.triangles());
    }
}

// A level (level 1 of the simple mode unless given), after its fly-in,
// driving forward.
void gameScene(benchmark::State& state, bool propsOnly, int mode = 0, int level = 1,
               Extra extra = Extra::None) {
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
    frames(state, w, extra == Extra::Bare ? 2 : int(state.range(0)), extra);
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
// Rasteriser threads from the argument (0: all cores) while it lives;
// llvmpipe reads them when the context is made.
struct RasteriserThreads {
    std::string before;
    bool had;
    explicit RasteriserThreads(benchmark::State& state) {
        const char* b = std::getenv("LP_NUM_THREADS");
        had = b != nullptr;
        if (had) before = b;
        const int n =
            state.range(0) > 0 ? int(state.range(0)) : int(std::thread::hardware_concurrency());
        setenv("LP_NUM_THREADS", std::to_string(n).c_str(), 1);
        state.counters["threads"] = n;
    }
    ~RasteriserThreads() {
        if (had)
            setenv("LP_NUM_THREADS", before.c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
};
// Goal: vs_bare at most 1.15 at 2 and at all threads (quality 2).
void VsBareGameScene(benchmark::State& state) {
    RasteriserThreads threads(state);
    gameScene(state, false, 0, 1, Extra::Bare);
}
void VsBareBusiestLevel(benchmark::State& state) {
    RasteriserThreads threads(state);
    const auto [mode, level, records] = busiestLevel();
    gameScene(state, false, mode, level, Extra::Bare);
}
// Where the frame's time and pixels go: per stage, milliseconds and
// fragments written per screen pixel (each stage waits for the last).
void StagesGameScene(benchmark::State& state) {
    gameScene(state, false, 0, 1, Extra::Stages);
}
void StagesBusiestLevel(benchmark::State& state) {
    const auto [mode, level, records] = busiestLevel();
    gameScene(state, false, mode, level, Extra::Stages);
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
    b->ArgName("quality")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
}
void everyQuality(benchmark::internal::Benchmark* b) {
    frameTiming(b);
    b->Arg(0)->Arg(2)->Arg(5);
}

BENCHMARK(GameSceneLevel)->Apply(everyQuality);
BENCHMARK(GameSceneBusiestLevel)->Apply(frameTiming)->Arg(2);
BENCHMARK(VsBareGameScene)->Apply(frameTiming)->ArgName("threads")->Arg(2)->Arg(0);
BENCHMARK(VsBareBusiestLevel)->Apply(frameTiming)->ArgName("threads")->Arg(2)->Arg(0);
BENCHMARK(StagesGameScene)->Apply(everyQuality);
BENCHMARK(StagesBusiestLevel)->Apply(frameTiming)->Arg(2);
BENCHMARK(GameSceneProps)->Apply(everyQuality);
BENCHMARK(DemoLot)->Apply(everyQuality);
BENCHMARK(DemoLotProps)->Apply(everyQuality);
BENCHMARK(GarageView)->Apply(everyQuality);

}  // namespace
