/*
 * Keeps one constant row of rules per mode and finds a row by its position, so the order of the
 * rows decides which rules a mode gets. Callers receive a reference to static data, not a copy.
 */
#include "play/ModeRules.h"

#include <array>

#include "state/ModeIndex.h"

namespace parkline {

namespace {
using V = ModeRules::Vehicle;
using H = ModeRules::Hud;
using M = state::ModeIndex;

// clang-format off
//   mode              prefix     fail prefix     vehicle         every  fatal  respawn steer  letsGo hud
constexpr std::array<ModeRules, M::kCount> kModes = {{
    {M::kSimple,       "simple_", "simple_",      V::SelectedCar, true,  false, true,  false, true,  H::All},
    {M::kHard,         "hard_",   "hard_",        V::SelectedCar, false, true,  false, false, true,  H::AllButLast},
    {M::kVip,          "vip_",    "bounus_",      V::Truck,       true,  false, true,  false, true,  H::All},
    {3,                "",        "multiplayer_", V::None,        false, true,  false, false, true,  H::AllButLast},
    {M::kSteeringOnly, "",        "trailer_",     V::SelectedCar, false, false, true,  true,  true,  H::AllButLast},
    {M::kMultiplayer,  "",        "",             V::SelectedCar, false, true,  false, false, false, H::AllButSixthAndLast},
    {6,                "",        "",             V::None,        false, true,  false, false, true,  H::AllButLast},
}};
// clang-format on
constexpr ModeRules kUnknown{};
}  // namespace

const ModeRules& ModeRules::of(int mode) {
    // The negative test has to come before the cast, which would turn -1 into a huge index. The
    // shared kUnknown row keeps the header's defaults, so its playable() is false.
    if (mode < 0 || mode >= static_cast<int>(kModes.size())) return kUnknown;
    return kModes[static_cast<size_t>(mode)];
}

}  // namespace parkline
