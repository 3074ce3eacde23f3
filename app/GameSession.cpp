/*
 * Wires up the services a run needs in dependency order: the device is probed first, then the
 * store is opened, then the engine is built on both, and the scenes go in last. The destructor
 * drops the engine first, while the store and device it was given still exist.
 */
#include "app/GameSession.h"

#include <system_error>

#include "content/GameScene.h"
#include "content/Scenes.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/window/SaveLocation.h"
#include "state/FirstRunDefaults.h"

namespace parkline {

GameSession::GameSession(const std::optional<std::string>& dataDir, bool inMemory)
    : device_(platform::Device::probe()) {
    // A non-empty data folder wins over inMemory, while an empty string counts as none. In the
    // memory case dataDir_ stays empty and no log file is opened here.
    const bool onDisk = !inMemory || (dataDir && !dataDir->empty());
    if (onDisk) {
        dataDir_ = platform::SaveLocation::resolve(dataDir);
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        platform::Log::openFile((dataDir_ / "parkline.log").string());
        prefs_ = platform::SqlitePrefStore::open(dataDir_);
    } else {
        prefs_ = std::make_unique<platform::MemoryPrefStore>();
    }
    engine_ = std::make_unique<platform::Engine>(*prefs_, device_);
    device_.onQuit = [this] { engine_->requestQuit(); };
    Scenes::install(*engine_);
}

void GameSession::enterLevel() {
    state::FirstRunDefaults::writeIfFirstRun(engine_->prefs(), device_);
}

void GameSession::enterLevelsOf(platform::ScenarioRunner& runner) {
    runner.onFreshStart([this](const std::string& scene) {
        if (scene == GameScene::name) enterLevel();
    });
}

GameSession::~GameSession() {
    engine_.reset();
}

}  // namespace parkline
