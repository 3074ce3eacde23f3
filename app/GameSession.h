// Everything a run of the game needs besides the engine: the save folder,
// the preference store (on disk, or in memory for scenarios), the log file
// and the device. Builds the engine with the game's scenes installed.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace parkline {

class GameSession {
public:
    // `dataDir` from --data-dir; with `inMemory` the store is not on disk
    // (scenarios), unless a data folder was given explicitly.
    GameSession(const std::optional<std::string>& dataDir, bool inMemory);
    ~GameSession();

    platform::Engine& engine() { return *engine_; }
    platform::Device& device() { return device_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::PrefStore> prefs_;
    platform::Device device_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace parkline
