#include "app/GameSession.h"

#include <system_error>

#include "content/Scenes.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SaveLocation.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace parkline {

GameSession::GameSession(const std::optional<std::string>& dataDir, bool inMemory)
    : device_(platform::Device::probe()) {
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
    platform::Log::info("Game data in " + platform::AssetPath::root().string());
    engine_ = std::make_unique<platform::Engine>(*prefs_, device_);
    device_.onQuit = [this] { engine_->requestQuit(); };
    Scenes::install(*engine_);
}

GameSession::~GameSession() {
    engine_.reset();
}

}  // namespace parkline
