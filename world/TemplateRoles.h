// The template numbers with a fixed meaning, in one table, and what each part
// of the game does with them. The level loader makes role objects anew for
// every level (never pooled) and wires them by role (LevelBuilder's
// applyRole); the asset checks refuse a piece that comes before the object it
// is placed under, and a level without a bay unless it is a race; the recorder
// renumbers barriers and containers by material and records an unmarked
// sub-object of n as n + 100. Every number not listed is scenery, pooled by
// number between levels. Adding a role is one entry in the table (and its
// wiring in applyRole when it needs any).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace parkline {

// What the loader does with a placed object.
enum class Role : uint8_t {
    Scenery,        // any number not in the table: placed, pooled by number
    Arrow,          // appended to the level's arrows
    Coin,           // appended to the level's checkpoint coins
    Bay,            // appended to the level's bays (and shown on a rebuild)
    CameraAnchor,   // becomes the level's camera target
    Path,           // becomes the level's path container
    ArrowGroup,     // the anchor later arrow pieces go under
    PathPoint,      // put under the path container
    ArrowPiece,     // put under the arrow group
    Platform,       // the moving platform later markers and pieces belong to
    PlatformStart,  // the platform's start position
    PlatformEnd,    // the platform's end position
    BarrierPiece,   // put under the platform's barrier, whose animation starts
    DeckPiece,      // put under the platform's moving deck
};

class TemplateRoles {
public:
    // A record numbered 0 places nothing.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kGuidanceArrow = 3;
    static constexpr int32_t kCheckpointCoin = 16;
    static constexpr int32_t kParkingBay = 42;
    static constexpr int32_t kTruckParkingBay = 43;
    static constexpr int32_t kCameraAnchor = 55;
    static constexpr int32_t kPathContainer = 84;
    static constexpr int32_t kArrowGroup = 103;
    // The recorder's number for an unmarked child of n is n + kSubObject, so
    // an unmarked child of the path container is a path point.
    static constexpr int32_t kSubObject = 100;
    static constexpr int32_t kPathPoint = kPathContainer + kSubObject;
    static constexpr int32_t kArrowPiece = 333;
    static constexpr int32_t kMovingPlatform = 380;
    static constexpr int32_t kRoundMovingPlatform = 390;
    static constexpr int32_t kPlatformStart = 381;
    static constexpr int32_t kPlatformEnd = 382;
    static constexpr int32_t kBarrierPiece = 700;
    static constexpr int32_t kDeckPiece = 701;
    // Scenery the recorder renumbers by the name of its first material.
    static constexpr int32_t kBarrier = 18;
    static constexpr int32_t kContainer = 26;

    struct Entry {
        int32_t number;
        Role role;
        const char* name;            // in messages
        Role under = Role::Scenery;  // placed under the most recent object of
                                     // this role, which must come before it
    };
    struct Renumber {
        int32_t from;
        const char* material;
        int32_t to;
    };

    static std::span<const Entry> entries();
    // The entry of a number with a role, or nullptr for scenery.
    static const Entry* entry(int32_t number);
    static Role roleOf(int32_t number);
    static bool isRole(int32_t number) { return roleOf(number) != Role::Scenery; }
    static bool isBay(int32_t number) { return roleOf(number) == Role::Bay; }
    // For messages: the numbers of a role joined by `separator` ("380, 390"),
    // and its name with them ("moving platform (380, 390)").
    static std::string numbers(Role role, std::string_view separator = ", ");
    static std::string describe(Role role, std::string_view separator = ", ");

    static std::span<const Renumber> renumbers();
    // The number an object is recorded with, given its first material.
    static int32_t renumberByMaterial(int32_t number, std::string_view material);
};

}  // namespace parkline
