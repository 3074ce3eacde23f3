// A run with the local advertising service and the three advertising objects
// made by the first scene, as the game makes them. Scenes: "splash" (0),
// "MainMenu" (1), "GameScene" (2). The clock is stepped by hand.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "ads/AdManager.h"
#include "ads/AdObjects.h"
#include "ads/AdsCallerManager.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/ads/LocalAdService.h"
#include "platform/log/Log.h"
#include "tests/platform/TestEngine.h"

namespace ads_test {

using parkline::AdManager;
using parkline::AdsCallerManager;
using platform::LocalAdConfig;
using Fill = LocalAdConfig::Fill;
using Action = LocalAdConfig::Action;

// A scene component that counts what it is told (a listener's owner, the
// menu's vehicle grant).
struct Counter : platform::Component {
    int calls = 0;
};

struct AdsWorld {
    platform::LogCapture log;
    testing_support::TestEngine t;
    platform::LocalAdService* service = nullptr;
    static constexpr double kFrame = 1.0 / 60.0;

    explicit AdsWorld(LocalAdConfig config = LocalAdConfig::scenarioDefaults()) {
        auto s = std::make_unique<platform::LocalAdService>(t.engine, config);
        service = s.get();
        platform::AdServiceHost::install(t.engine, std::move(s));
        auto scene = [](platform::Engine& e) {
            e.createObject(e.activeScene()).addComponent<Counter>();
            parkline::AdObjects::ensure(e);
        };
        t.engine.setBuildList({{"splash", scene}, {"MainMenu", scene}, {"GameScene", scene}});
        t.engine.loadSceneNow("splash");
        frames(3);  // initialised, both kinds loaded
    }

    AdManager& manager() { return *AdManager::Instance(); }
    AdsCallerManager& caller() { return *AdsCallerManager::Instance(); }
    // The active scene's own counter.
    Counter& sceneCounter() {
        return *t.engine.find(t.engine.activeScene())->getComponent<Counter>();
    }
    void frames(int n) { t.frames(n, kFrame); }
    // Whole frames covering `s` seconds of real time (any time scale).
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    void load(std::string_view scene) {
        t.engine.loadSceneNow(scene);
        frames(1);
    }
    int count(std::string_view text) const {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                              [&](const auto& l) { return l.text == text; }));
    }
    int rewardWatch() { return t.prefs.getInt("RewardWatch"); }
    bool adBreakShown() { return caller().adBreak.get()->activeSelf(); }
};

}  // namespace ads_test
