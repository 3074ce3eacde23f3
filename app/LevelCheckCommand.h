// `parkline check-levels [--mode M] [--level N]`: drives every listed level
// (or the one given) with the autopilot, headless, and prints per level the
// time, route length, hits and tightest clearance.
#pragma once

#include <optional>
#include <vector>

#include "content/LevelRun.h"

namespace parkline {

// The driving modes whose levels are checked.
constexpr int kCheckedModes[] = {0, 1, 2, 4, 5};

// 0 when every level checked finished; 1 naming the levels that did not;
// 2 when the mode table cannot be read or the level is not in it.
int runCheckLevels(std::optional<int> mode, std::optional<int> level);

// The levels of the mode table, by mode, or an empty list with the reason.
struct LevelList {
    std::vector<std::pair<int, int>> levels;  // (mode, level)
    std::string error;
};
LevelList listLevels(std::optional<int> mode, std::optional<int> level);

}  // namespace parkline
