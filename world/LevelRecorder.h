// Records a layout file into placement records: builds the layout in a
// headless engine, puts a levelsEditor on its root and runs deleteList(),
// setArray(), saveData().
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "world/ScriptableLevel.h"

namespace parkline {

class LevelRecorder {
public:
    struct Result {
        std::optional<ScriptableLevel> level;
        std::string error;

        explicit operator bool() const { return level.has_value(); }
    };

    static Result record(const std::filesystem::path& layout);
};

}  // namespace parkline
