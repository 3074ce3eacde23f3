/*
 * Builds per-vehicle key names; saved values are found by this exact text, including letter case.
 */
#include "state/VehicleKeys.h"

namespace state {

std::string_view VehicleKeys::familyWord(Family f) {
    // Indexed by the Family value, so the order must follow the enum.
    static constexpr std::array<std::string_view, 7> words = {
        "bodycolor",    "windowcolor",   "rimcolor",         "calipercolor",
        "spoilercolor", "cambersetting", "suspensionsetting"};
    return words[static_cast<size_t>(f)];
}

std::string VehicleKeys::owned(int vehicle) {
    return "Vehicle" + std::to_string(vehicle);
}

std::string VehicleKeys::adsWatched(int vehicle) {
    return "VehicleAds" + std::to_string(vehicle);
}

std::string VehicleKeys::selected(int vehicle, Family f) {
    return "vehicle" + std::to_string(vehicle) + std::string(familyWord(f));
}

std::string VehicleKeys::optionOwned(int vehicle, Family f, int option) {
    // Vehicle 2, Rim, option 3 gives "vehicle2rimcolor3".
    return selected(vehicle, f) + std::to_string(option);
}

}  // namespace state
