// Every global preference key of the game, declared once. Settings that
// switch something off store 1 for "off" ("sound", "music", "frontCam",
// "backCam"). Composite keys are built in VehicleKeys and ModeKeys.
#pragma once

#include <array>

#include "state/PrefKey.h"

namespace state::keys {

// clang-format off
inline constexpr PrefKey FirstTime          {"FirstTime", 1, true, "1 once the first-run defaults have been written"};
// A key with a first-run value must also be named in the list inside writeIfFirstRun(), which does
// not look at hasFirstRun; declaring it here alone writes nothing.
inline constexpr PrefKey TotalCoins         {"TotalCoins", 500, true, "coin balance"};
// Counts from 0 while the per-mode key names count from 1: mode 0 uses "mode1UnlockLevels".
inline constexpr PrefKey Mode               {"mode", 0, false, "mode index of the level to play next"};
inline constexpr PrefKey CurrentLevel       {"CurrentLevel", 0, false, "level number to play next within that mode (from 1)"};
// The value 0 names a vehicle that is always owned, so it needs no ownership key.
inline constexpr PrefKey CurrentVehicle     {"currentvehicle", 0, false, "index of the vehicle to drive"};
inline constexpr PrefKey Hits               {"hits", 4, true, "number of hits allowed in a level"};
inline constexpr PrefKey LoadBonusLevel     {"LoadBonusLevel", 0, false, "bonus-level switch; only ever written 0"};
inline constexpr PrefKey CurrentBonusLevel  {"CurrentBonusLevel", 1, true, "bonus level number"};
// Derived by Progress::recountCompleted(); unlockAfter() does not update it, so it can lag behind
// the unlock keys until the next recount.
inline constexpr PrefKey TotalLevelCompleted{"TotalLevelCompleted", 0, false, "sum of the first three modes' unlock keys"};
inline constexpr PrefKey Controls           {"controls", 1, true, "driving controls: 1 steering wheel, 0 touch buttons"};
inline constexpr PrefKey Swap               {"swap", 0, false, "highlighted control side in the settings: 0 left, 1 right"};
inline constexpr PrefKey Speed              {"speed", 0, false, "driving speed step 0, 1 or 2"};
inline constexpr PrefKey Sound              {"sound", 0, false, "sound effects: 0 on, 1 off"};
// MusicScript takes any value other than 0 as off.
inline constexpr PrefKey Music              {"music", 0, false, "music: 0 on, 1 off"};
// Has no fixed first-run value because writeIfFirstRun() stores what qualityFor() picks, or
// nothing when it picks none.
inline constexpr PrefKey Quality            {"quality", 0, false, "graphics quality 0 low, 1 medium, 2 high (first run: by device)"};
// Since 1 means off, flag() is true when the view is off.
inline constexpr PrefKey FrontCam           {"frontCam", 1, true, "parking camera view: 0 on, 1 off"};
inline constexpr PrefKey BackCam            {"backCam", 1, true, "rear parking camera toggle in the settings: 0 on, 1 off"};
// LanguageText clamps this to its own wordings, so 5 with 3 wordings shows the last one.
inline constexpr PrefKey Language           {"language", 0, true, "index of the display language"};
// Can equal the picture count, so read it through Progress::nextLoadingPicture(), which checks the
// range, before using it as an index.
inline constexpr PrefKey LoadingScene       {"loadingscene", 0, false, "index of the next loading-screen picture"};
inline constexpr PrefKey ShowAd             {"ShowAd", 0, false, "1 asks the next scene for an interstitial at start"};
// The splash scene writes 0 at its start, so a reward pending from an earlier run is not carried
// over.
inline constexpr PrefKey RewardWatch        {"RewardWatch", 0, true, "1 while an earned reward has not been handed out"};
inline constexpr PrefKey FirstTimeLevel     {"firsttimelvl", 0, false, "1 once the first-level control chooser was shown"};
inline constexpr PrefKey TutFirstTime       {"TutfirstTime", 0, false, "1 once the post-level tutorial panel was shown"};
inline constexpr PrefKey Npa                {"npa", 0, false, "advertising consent choice; nothing writes it"};
// clang-format on

// Every global key, for dumps and first-run defaults.
inline constexpr std::array all = {
    FirstTime,
    TotalCoins,
    Mode,
    CurrentLevel,
    CurrentVehicle,
    Hits,
    LoadBonusLevel,
    CurrentBonusLevel,
    TotalLevelCompleted,
    Controls,
    Swap,
    Speed,
    Sound,
    Music,
    Quality,
    FrontCam,
    BackCam,
    Language,
    LoadingScene,
    ShowAd,
    RewardWatch,
    FirstTimeLevel,
    TutFirstTime,
    Npa,
};

}  // namespace state::keys
