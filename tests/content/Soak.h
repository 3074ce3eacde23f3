// The soak: the gameplay scene driven through many level changes (per
// cycle a fresh load, two in-place Nexts, a completion and a restart: five
// changes), counting the objects after each cycle and the peak memory.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

#include "content/AdSetup.h"
#include "content/ScenarioSteps.h"
#include "content/Scenes.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scenario/ScenarioRunner.h"

namespace soak {

constexpr int kChangesPerCycle = 5;

// One cycle: level 1 loaded anew, Next to 2 and 3, level 3 completed and
// restarted.
inline const char* const kCycle = R"({
  "prefs": {"mode": 0, "CurrentLevel": 1, "hits": 4, "firsttimelvl": 1, "FirstTime": 1},
  "device": {"online": false},
  "scene": "GameScene",
  "steps": [
    {"wait": 6},
    {"call": "GameplayManager.Next"}, {"frames": 3},
    {"call": "GameplayManager.Next"}, {"wait": 8},
    {"park": true}, {"wait": 0.3},
    {"expect": {"field": {"GameplayManager.phase": "completed", "GameplayManager.currentLevel": 3}}},
    {"call": "GameplayManager.Restart"}, {"frames": 3},
    {"expect": {"scene": "GameScene", "field": {"GameplayManager.currentLevel": 3}}}
  ]
})";

struct Result {
    std::vector<size_t> objects;  // after each cycle
    std::vector<long> peakKib;    // peak resident size after each cycle
    std::string error;            // the first cycle that did not pass
};

inline long peakResidentKib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

inline Result run(int cycles) {
    platform::Log::setConsole(false);
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine(prefs, device);
    parkline::Scenes::install(engine);
    parkline::AdSetup::forScenario(engine, "");
    Result r;
    for (int c = 0; c < cycles && r.error.empty(); ++c) {
        // A runner per cycle: its log capture is not what is measured.
        platform::ScenarioRunner runner(engine);
        parkline::ScenarioSteps::install(runner);
        if (runner.run(kCycle, "soak cycle " + std::to_string(c)) !=
            platform::ScenarioRunner::Passed)
            r.error = runner.error() + runner.report()["failures"].dump();
        size_t n = 0;
        engine.forEachObject([&](platform::GameObject&) { ++n; });
        r.objects.push_back(n);
        r.peakKib.push_back(peakResidentKib());
    }
    return r;
}

}  // namespace soak
