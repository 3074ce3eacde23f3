/*
 * Picks a graphics quality from the reported chip names and memory, and fills the preference store
 * on a fresh install. writeIfFirstRun() leaves at once when FirstTime is not 0; otherwise it
 * writes the fixed key values, then the quality from qualityFor(), then the ownership of option 0.
 */
#include "state/FirstRunDefaults.h"

#include <array>
#include <string_view>

#include "state/Keys.h"
#include "state/VehicleKeys.h"

namespace state {
namespace {

constexpr int kLowMemoryMb = 1024;
constexpr int kMidMemoryMb = 3072;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Weak devices that run best at the lowest quality.
bool weakDevice(const platform::Device& d) {
    const int mb = d.systemMemoryMb;
    if ((contains(d.processorName, "6762") || contains(d.processorName, "6765")) &&
        mb <= kMidMemoryMb)
        return true;
    for (std::string_view gpu : {"GE8", "G52", "G72"})
        if (contains(d.graphicsDeviceName, gpu) && mb <= kMidMemoryMb) return true;
    // A memory size of 0 or less is not taken as weak here.
    return mb > 0 && mb <= kLowMemoryMb;
}

// The family order of the first-run ownership writes.
constexpr std::array kOwnershipOrder = {Family::Body,      Family::Rim,     Family::Window,
                                        Family::Caliper,   Family::Spoiler, Family::Camber,
                                        Family::Suspension};

}  // namespace

std::optional<int> FirstRunDefaults::qualityFor(const platform::Device& device) {
    if (weakDevice(device)) return 0;
    // Sizes up to 1024 have already returned 0, so 2048 gives 1 and 4096 gives 2.
    if (device.systemMemoryMb > kLowMemoryMb && device.systemMemoryMb <= kMidMemoryMb) return 1;
    if (device.systemMemoryMb > kMidMemoryMb) return 2;
    return std::nullopt;
}

bool FirstRunDefaults::writeIfFirstRun(platform::PrefStore& prefs, const platform::Device& device) {
    if (keys::FirstTime.read(prefs) != 0) return false;
    // FirstTime is written early in this group, so the group must stay atomic: a stored flag
    // without the rest would block the remaining defaults for good.
    prefs.atomically([&] {
        for (const PrefKey& k :
             {keys::TotalCoins, keys::FirstTime, keys::RewardWatch, keys::Language, keys::Hits,
              keys::CurrentBonusLevel, keys::Controls, keys::FrontCam, keys::BackCam})
            k.write(prefs, k.firstRun);
        if (auto q = qualityFor(device)) {
            keys::Quality.write(prefs, *q);
            if (*q == 0) keys::FrontCam.write(prefs, 1);
        }
        // Writes 11 x 7 = 77 keys, starting with "vehicle0bodycolor0".
        for (int v = 0; v < kVehicleCount; ++v)
            for (Family f : kOwnershipOrder)
                prefs.setInt(VehicleKeys::optionOwned(v, f, 0), 1);
    });
    return true;
}

}  // namespace state
