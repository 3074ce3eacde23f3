// The level list file: {"levels": [{"seed": s, "width": w, "height": h,
// "cars": [{"x", "y", "length", "facing"}], "obstacles": [{"x", "y",
// "kind"}]}]}. Every level is checked on reading; a bad one is kept with the
// reason (naming the file and the level) so a player skips past it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "parkingjam/puzzle/Board.h"
#include "parkingjam/puzzle/Generator.h"

namespace jam {

struct LevelEntry {
    uint64_t seed = 0;
    Board board;
    std::string error;  // "<file>: level N: <reason>" when it cannot be played
    bool playable() const { return error.empty(); }
};

struct LevelFileLoad {
    std::vector<LevelEntry> levels;
    std::string error;  // the whole file was refused
};

class LevelFile {
public:
    static LevelFileLoad read(const std::filesystem::path& file);
    static LevelFileLoad parse(const std::string& text, const std::string& source);
    // One level's board; an error text when it is not a board (shape,
    // ranges, overlaps). Solvability is checked by the readers above.
    static std::optional<Board> boardFromJson(const nlohmann::json& j, std::string& error);
    static nlohmann::json boardToJson(const Board& b);
    // The file's text, one level per line.
    static std::string text(const std::vector<GeneratedLevel>& levels);
};

}  // namespace jam
