// How a run gets its advertising: the local service configured from
// data/ads.json (or --ads FILE), scenario defaults for scenario runs, or none
// at all with --ads off. A refused settings file is logged, naming the file,
// line and key, and the run goes on without advertising.
#pragma once

#include <optional>
#include <string>

#include "platform/ads/LocalAdService.h"
#include "platform/core/Engine.h"

namespace platform {
class PrefStore;
}

namespace parkline {

class AdSetup {
public:
    static constexpr const char* off = "off";
    static constexpr const char* defaultFile = "ads.json";  // under data/

    // `choice` is the --ads value: "" for the default, "off", or a file.
    // Returns the installed service, or nullptr when the run has none.
    static platform::LocalAdService* forPlay(platform::Engine& engine, const std::string& choice);
    // As forPlay, but "" starts from the scenario defaults.
    static platform::LocalAdService* forScenario(platform::Engine& engine,
                                                 const std::string& choice);
    static platform::LocalAdService& install(platform::Engine& engine,
                                             const platform::LocalAdConfig& config);

    // What the next card shows: a vehicle the player does not own yet, else a
    // mode still closed, else the game itself. `shown` picks among them.
    static platform::AdPromo promo(const platform::PrefStore& prefs, int shown);

private:
    static std::optional<platform::LocalAdConfig> fromFile(const std::string& file);
};

}  // namespace parkline
