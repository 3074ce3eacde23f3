// The menu scene's costs beside the gameplay scene's: from the scene load to
// its first frame (built, started, stepped), the same with the first frame
// drawn offscreen, and the per-frame cost of the idle scene (the game's
// step plus laying out the user interface). Goals for the menu: built in
// under 50 ms, idle frame logic under 0.1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "menu/MenuManager.h"
#include "menu/vehicledata.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/OffscreenRenderer.h"
#include "state/Keys.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr glm::ivec2 kSize{1280, 720};

// A returning player's store: settings made, a few levels played.
struct World {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};

    World() {
        platform::Log::setConsole(false);
        device.systemMemoryMb = 4096;
        device.setResolution(kSize.x, kSize.y, false);
        state::keys::FirstTime.write(prefs, 1);
        state::keys::TotalCoins.write(prefs, 1500);
        state::keys::Mode.write(prefs, 0);
        state::keys::CurrentLevel.write(prefs, 1);
        prefs.setInt("mode1UnlockLevels", 4);
        prefs.setInt("firsttimelvl", 1);
        parkline::Scenes::install(engine);
    }
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Scene load through the end of its first frame.
void loadToFirstFrame(benchmark::State& state, const char* scene) {
    World w;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.engine.loadSceneNow(scene);
        w.engine.step(kFrame);
        state.SetIterationTime(ms(Clock::now() - t0) / 1000.0);
    }
}

void BM_MenuLoadToFirstFrame(benchmark::State& state) {
    loadToFirstFrame(state, "MainMenu");
}
void BM_GameSceneLoadToFirstFrame(benchmark::State& state) {
    loadToFirstFrame(state, "GameScene");
}

// The same with the first frame drawn (offscreen, software rasteriser here):
// meshes and textures of the new scene reach the drawing on that frame.
void loadToFirstDrawnFrame(benchmark::State& state, const char* scene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
    World w;
    std::string error;
    auto r = platform::OffscreenRenderer::open(w.engine, kSize, &error);
    if (!r) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.engine.loadSceneNow(scene);
        w.engine.step(kFrame);
        r->render();
        r->finish();
        state.SetIterationTime(ms(Clock::now() - t0) / 1000.0);
    }
}

void BM_MenuLoadToFirstDrawnFrame(benchmark::State& state) {
    loadToFirstDrawnFrame(state, "MainMenu");
}
void BM_GameSceneLoadToFirstDrawnFrame(benchmark::State& state) {
    loadToFirstDrawnFrame(state, "GameScene");
}

// The idle scene, settled: one frame of the game and the interface layout.
void idleFrame(benchmark::State& state, const char* scene, double settle) {
    World w;
    w.engine.loadSceneNow(scene);
    w.engine.run(settle, kFrame);
    double logic = 0, layout = 0;
    size_t shown = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.engine.step(kFrame);
        const auto t1 = Clock::now();
        auto nodes = platform::UiLayout::build(w.engine, glm::vec2(kSize));
        benchmark::DoNotOptimize(nodes.data());
        shown = nodes.size();
        const auto t2 = Clock::now();
        logic += ms(t1 - t0);
        layout += ms(t2 - t1);
        state.SetIterationTime(ms(t2 - t0) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["logic_ms"] = logic / n;
    state.counters["ui_layout_ms"] = layout / n;
    state.counters["ui_elements"] = double(shown);
}

void BM_MenuIdleFrame(benchmark::State& state) {
    idleFrame(state, "MainMenu", 4.0);
}
void BM_GameSceneIdleFrame(benchmark::State& state) {
    idleFrame(state, "GameScene", 6.0);  // after the fly-in, the car waiting
}

// The garage: browsing to the next vehicle (hide, show, refresh the
// buttons) and applying its seven stored selections. Goal: under 1 ms.
void BM_GarageNextVehicleWithLooks(benchmark::State& state) {
    World w;
    w.engine.loadSceneNow("MainMenu");
    w.engine.run(4.0, kFrame);
    auto* m = w.engine.findComponent<parkline::MenuManager>();
    m->menuToGarage();
    m->Checkvehicles();
    for (auto _ : state) {
        if (m->currentvehicle + 1 >= int(m->vehicles.size()))  // back to the first, untimed
            while (m->currentvehicle > 0)
                m->Previous();
        const auto t0 = Clock::now();
        m->Next();
        auto* v = m->vehicles[size_t(m->currentvehicle)].get();
        if (auto* d = v->getComponent<parkline::vehicledata>()) d->setvalues();
        state.SetIterationTime(ms(Clock::now() - t0) / 1000.0);
    }
}

}  // namespace

BENCHMARK(BM_GarageNextVehicleWithLooks)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneLoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuLoadToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneLoadToFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameSceneIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
