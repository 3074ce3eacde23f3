// The first-run defaults: written once, when "FirstTime" reads 0, by the menu
// and by any other way into the game, so a fresh install always starts alike.
#pragma once

#include <optional>

#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace state {

class FirstRunDefaults {
public:
    // Graphics quality chosen by the device rules, or none when the device
    // reports no memory (the key is then left unwritten).
    static std::optional<int> qualityFor(const platform::Device& device);

    // Writes every first-run value in order (coins, flags, quality by device,
    // option 0 of the seven families for every vehicle) as one atomic group
    // when "FirstTime" is 0. Returns whether it wrote them.
    static bool writeIfFirstRun(platform::PrefStore& prefs, const platform::Device& device);
};

}  // namespace state
