// Edits the mode table file's JSON (data/modes.json) for generated levels
// and writes it back in its own layout: one line per level.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace parkline {

class ModeTableText {
public:
    // Puts `entry` at level `level` (from 1) of mode `mode`: replaces it, or
    // appends it right after the last. Returns why it cannot, or "".
    static std::string setLevel(nlohmann::ordered_json& table, int mode, int level,
                                const nlohmann::ordered_json& entry);
    // The level's display name: the mode's first level name without its
    // number ("Simple 1" gives "Simple "), followed by `level`.
    static std::string levelName(const nlohmann::ordered_json& table, int mode, int level);
    static std::string format(const nlohmann::ordered_json& table);
};

}  // namespace parkline
