/*
 * Answers questions about template numbers from two constant tables: one gives a number its role,
 * the other changes a number according to a material name. Lookups scan a table from the top and
 * take the first match, so row order matters wherever rows share a key. roleOf() rests on entry(),
 * and describe() on numbers(). A number without a row is not an error: it counts as scenery, or
 * keeps its value when renumbering.
 */
#include "world/TemplateRoles.h"

#include <algorithm>

namespace parkline {

namespace {

using R = TemplateRoles;

// clang-format off
constexpr R::Entry kEntries[] = {
    {R::kGuidanceArrow,       Role::Arrow,         "guidance arrow"},
    {R::kCheckpointCoin,      Role::Coin,          "checkpoint coin"},
    {R::kParkingBay,          Role::Bay,           "parking bay"},
    {R::kTruckParkingBay,     Role::Bay,           "parking bay"},
    {R::kCameraAnchor,        Role::CameraAnchor,  "camera anchor"},
    {R::kPathContainer,       Role::Path,          "path container"},
    {R::kArrowGroup,          Role::ArrowGroup,    "arrow group"},
    {R::kPathPoint,           Role::PathPoint,     "path point",            Role::Path},
    {R::kArrowPiece,          Role::ArrowPiece,    "arrow piece",           Role::ArrowGroup},
    {R::kMovingPlatform,      Role::Platform,      "moving platform"},
    {R::kRoundMovingPlatform, Role::Platform,      "moving platform"},
    {R::kPlatformStart,       Role::PlatformStart, "platform start marker", Role::Platform},
    {R::kPlatformEnd,         Role::PlatformEnd,   "platform end marker",   Role::Platform},
    {R::kBarrierPiece,        Role::BarrierPiece,  "barrier piece",         Role::Platform},
    {R::kDeckPiece,           Role::DeckPiece,     "platform deck piece",   Role::Platform},
};

// The key is the number together with the material, since kContainer has five rows. Names are
// compared exactly, including case and spaces.
constexpr R::Renumber kRenumbers[] = {
    {R::kBarrier,   "barrier white",    19},
    {R::kContainer, "Container Green",  74},
    {R::kContainer, "Container Blue",   23},
    {R::kContainer, "Container Yellow", 27},
    {R::kContainer, "Container Orange", 25},
    {R::kContainer, "Container Grey",   24},
};
// clang-format on

}  // namespace

// The span views a constant table with static lifetime, so callers may keep it.
std::span<const TemplateRoles::Entry> TemplateRoles::entries() {
    return kEntries;
}

const TemplateRoles::Entry* TemplateRoles::entry(int32_t number) {
    const auto* e = std::find_if(std::begin(kEntries), std::end(kEntries),
                                 [&](const Entry& x) { return x.number == number; });
    return e == std::end(kEntries) ? nullptr : e;
}

// 184 has a row and gives PathPoint; 60 has none and gives Scenery.
Role TemplateRoles::roleOf(int32_t number) {
    const Entry* e = entry(number);
    return e ? e->role : Role::Scenery;
}

// Numbers come out in table order, so Role::Bay gives "42, 43". A role without rows gives an empty
// string.
std::string TemplateRoles::numbers(Role role, std::string_view separator) {
    std::string out;
    for (const Entry& e : kEntries) {
        if (e.role != role) continue;
        // Nothing has been written before the first match, so no separator leads the list.
        if (!out.empty()) out += separator;
        out += std::to_string(e.number);
    }
    return out;
}

std::string TemplateRoles::describe(Role role, std::string_view separator) {
    // The name is taken from the first row with the role, so rows sharing a role need the same
    // name for the message to fit all the numbers. Role::Bay gives "parking bay (42, 43)";
    // Role::Scenery has no row and gives "scenery ()".
    const auto* e = std::find_if(std::begin(kEntries), std::end(kEntries),
                                 [&](const Entry& x) { return x.role == role; });
    const char* name = e == std::end(kEntries) ? "scenery" : e->name;
    return std::string(name) + " (" + numbers(role, separator) + ")";
}

std::span<const TemplateRoles::Renumber> TemplateRoles::renumbers() {
    return kRenumbers;
}

int32_t TemplateRoles::renumberByMaterial(int32_t number, std::string_view material) {
    // One pass, and the result is not looked up again: 26 with "Container Blue" gives 23, while 26
    // with an unlisted material stays 26.
    for (const Renumber& r : kRenumbers)
        if (r.from == number && material == r.material) return r.to;
    return number;
}

}  // namespace parkline
