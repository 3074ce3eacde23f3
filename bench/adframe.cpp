// The per-frame cost of the advertising objects in a running level: the ad
// manager's interstitial gate, the local service's frame (timers, the card,
// callback delivery) and the level's every-fifth-frame reward poll. Measured
// idle with the bottom banner up, and with a rewarded card counting down.
// Goal: under 2 us per frame. Measured on the build machine (RelWithDebInfo):
// about 0.04 us idle, 0.13 us with the card up.
#include <benchmark/benchmark.h>

#include "ads/AdManager.h"
#include "ads/AdsCallerManager.h"
#include "bench/BenchScene.h"
#include "content/AdSetup.h"
#include "platform/ads/AdServiceHost.h"
#include "state/Keys.h"

namespace {

using bench::kFrame;
constexpr int kRewardCheckFrames = 5;

// Level 1 of simple mode running, the bottom banner up, and a rewarded
// card counting down when `card`.
struct Level : bench::BenchScene {
    explicit Level(bool card)
        : BenchScene({{"mode", 0}, {"CurrentLevel", 1}, {"firsttimelvl", 1}}) {
        platform::LocalAdConfig ads;
        ads.rewardedAction = platform::LocalAdConfig::Action::Player;
        ads.rewardAfter = 3600;  // the card stays up, counting down
        parkline::AdSetup::install(engine, ads);
        load();
        untilRunning();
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
    if (!s.running() || !manager || !service->bannerShown() ||
        service->cardShown() != (state.range(0) == 1)) {
        state.SkipWithError("the level, the banner or the card is not up");
        return;
    }
    for (auto _ : state) {
        s.engine.step(kFrame);  // the level runs on; not timed
        state.SetIterationTime(bench::secondsOf([&] {
            manager->update();
            host->lateFrame();
            if (s.engine.clock().frameCount() % kRewardCheckFrames == 0)
                benchmark::DoNotOptimize(state::keys::RewardWatch.read(s.prefs));
        }));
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
