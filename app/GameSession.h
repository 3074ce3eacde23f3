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
#include "platform/scenario/ScenarioRunner.h"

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

    // Entering a level straight (not through the menu) starts like any other
    // way into the game: a fresh store gets the first-run defaults first.
    void enterLevel();
    // The same for scripts that start in the gameplay scene, under the
    // script's own prefs.
    void enterLevelsOf(platform::ScenarioRunner& runner);

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::PrefStore> prefs_;
    platform::Device device_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace parkline
