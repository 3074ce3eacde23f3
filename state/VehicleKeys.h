// Per-vehicle keys: ownership, rewarded-ad progress, and the seven
// customization families (selected option, owned options).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace state {

// The seven customization families, in the shop's order.
enum class Family { Body, Window, Rim, Caliper, Spoiler, Camber, Suspension };

inline constexpr std::array<Family, 7> kFamilies = {
    Family::Body,    Family::Window, Family::Rim,       Family::Caliper,
    Family::Spoiler, Family::Camber, Family::Suspension};
inline constexpr int kVehicleCount = 11;

class VehicleKeys {
public:
    // "bodycolor", "windowcolor", "rimcolor", "calipercolor", "spoilercolor",
    // "cambersetting", "suspensionsetting".
    static std::string_view familyWord(Family f);
    // "Vehicle" + N: 1 when owned (N >= 1; vehicle 0 is always owned).
    static std::string owned(int vehicle);
    // "VehicleAds" + N: rewarded ads watched towards vehicle N.
    static std::string adsWatched(int vehicle);
    // "vehicle" + N + F: selected option of family F.
    static std::string selected(int vehicle, Family f);
    // "vehicle" + N + F + M: 1 when option M of family F is owned.
    static std::string optionOwned(int vehicle, Family f, int option);
};

}  // namespace state
