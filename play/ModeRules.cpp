#include "play/ModeRules.h"

#include <array>

namespace parkline {

namespace {
using V = ModeRules::Vehicle;
using H = ModeRules::Hud;

// clang-format off
//                                   mode prefix     fail prefix      vehicle         every  fatal  respawn steer  letsGo hud
constexpr std::array<ModeRules, 7> kModes = {{
    {0, "simple_", "simple_",      V::SelectedCar, true,  false, true,  false, true,  H::All},
    {1, "hard_",   "hard_",        V::SelectedCar, false, true,  false, false, true,  H::AllButLast},
    {2, "vip_",    "bounus_",      V::Truck,       true,  false, true,  false, true,  H::All},
    {3, "",        "multiplayer_", V::None,        false, true,  false, false, true,  H::AllButLast},
    {4, "",        "trailer_",     V::SelectedCar, false, false, true,  true,  true,  H::AllButLast},
    {5, "",        "",             V::SelectedCar, false, true,  false, false, false, H::AllButSixthAndLast},
    {6, "",        "",             V::None,        false, true,  false, false, true,  H::AllButLast},
}};
// clang-format on
constexpr ModeRules kUnknown{};
}  // namespace

const ModeRules& ModeRules::of(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kModes.size())) return kUnknown;
    return kModes[static_cast<size_t>(mode)];
}

}  // namespace parkline
