// Checks a mode and level asked for on the command line against the mode
// table, so the game never opens on a level that does not exist.
#pragma once

#include <optional>
#include <string>

namespace parkline {

class LevelChoice {
public:
    // Empty when the choice can be played, else the refusal with the valid
    // ranges. `storedMode` is the mode the saves hold, used when only a
    // level is given.
    static std::string problem(std::optional<int> mode, std::optional<int> level, int storedMode);
};

}  // namespace parkline
