// The per-frame cost of the advertising objects in a running level: the ad
// manager's interstitial gate, the local service's frame (timers, the card,
// callback delivery) and the level's every-fifth-frame reward poll. Measured
// idle with the bottom banner up, and with a rewarded card counting down.
// Goal: under 2 us per frame. Measured on the build machine (RelWithDebInfo):
// about 0.04 us idle, 0.13 us with the card up.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ads/AdManager.h"
#include "ads/AdsCallerManager.h"
#include "content/AdSetup.h"
#include "content/GameScene.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "play/GameplayManager.h"
#include "state/Keys.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kRewardCheckFrames = 5;

struct Level {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};
    parkline::GameplayManager* gm = nullptr;

    explicit Level(bool card) {
        platform::Log::setConsole(false);
        device.online = false;
        for (auto [key, value] : {std::pair{"mode", 0}, {"CurrentLevel", 1}, {"firsttimelvl", 1}})
            prefs.setInt(key, value);
        platform::LocalAdConfig ads;
        ads.rewardedAction = platform::LocalAdConfig::Action::Player;
        ads.rewardAfter = 3600;  // the card stays up, counting down
        parkline::AdSetup::install(engine, ads);
        engine.setBuildList({parkline::GameScene::entry()});
        engine.loadSceneNow("GameScene");
        gm = engine.findComponent<parkline::GameplayManager>(true);
        for (int i = 0; i < 60 * 10 && gm->phase() != parkline::LevelPhase::Running; ++i)
            engine.step(kFrame);
        parkline::AdsCallerManager::Instance()->ShowBottomBanner();
        if (card) parkline::AdManager::Instance()->ShowRewardedAd();
        engine.run(1.0);
    }
};

void BM_AdObjectsPerFrame(benchmark::State& state) {
    Level s(state.range(0) == 1);
    auto* manager = parkline::AdManager::Instance();
    auto* host = s.engine.system<platform::AdServiceHost>();
    auto* service = platform::AdServiceHost::as<platform::LocalAdService>(s.engine);
    if (s.gm->phase() != parkline::LevelPhase::Running || !manager || !service->bannerShown() ||
        service->cardShown() != (state.range(0) == 1)) {
        state.SkipWithError("the level, the banner or the card is not up");
        return;
    }
    for (auto _ : state) {
        s.engine.step(kFrame);  // the level runs on; not timed
        const auto t0 = Clock::now();
        manager->update();
        host->lateFrame();
        if (s.engine.clock().frameCount() % kRewardCheckFrames == 0)
            benchmark::DoNotOptimize(state::keys::RewardWatch.read(s.prefs));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_AdObjectsPerFrame)
    ->ArgName("card")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20000)  // each one steps the whole level too
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
