// How the local advertising service behaves: initialisation outcome and
// delay, load delay, fill per kind, the simulated user on a rewarded card,
// card durations and reloading. Read from data/ads.json (or --ads FILE) and
// changed by scenarios; every key is optional.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

struct LocalAdConfigLoad;

struct LocalAdConfig {
    // What a load of a kind ends in: an advertisement that shows, no fill, or
    // one that loads but fails to show.
    enum class Fill { Ready, NoFill, ShowFails };
    // Who acts on a rewarded card: the player's own clicks, or a simulated
    // user who watches to the end (then closes) or closes at once.
    enum class Action { Player, Watch, CloseEarly };

    int initState = 200;
    double initDelay = 0;  // real seconds from initialise() to the report
    double loadDelay = 0;  // real seconds from a load request to its result
    Fill interstitial = Fill::Ready;
    Fill rewarded = Fill::Ready;
    Action rewardedAction = Action::Watch;
    double rewardAfter = 0;  // rewarded countdown, real seconds
    double closeAfter = 3;   // interstitial close button appears after this
    bool autoreload = true;  // loads the next one of a kind after a show
    int errorCode = 3;
    std::string errorMessage = "No fill";

    // The defaults scenario runs start from (the ones above).
    static LocalAdConfig scenarioDefaults() { return {}; }

    // The settings file: every key optional, over the defaults above.
    static LocalAdConfigLoad read(const std::filesystem::path& file);

    // Sets the keys present in `json` over this config. Returns "" or what is
    // wrong; `source` and `text` (the file's text, when there is one) name
    // where. Keys in `extra` are accepted and left to the caller.
    std::string apply(const nlohmann::json& json, const std::string& source,
                      const std::string& text = {},
                      std::initializer_list<std::string_view> extra = {});
};

struct LocalAdConfigLoad {
    std::optional<LocalAdConfig> config;
    std::string error;  // names the file, the line and the key
};

}  // namespace platform
