// Loads a level asset and checks the whole level before anything is placed:
// finite values, unit rotations (normalised), positive scales, known template
// numbers and at least one bay unless the level is a race.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "world/ScriptableLevel.h"
#include "world/TemplateCatalogue.h"
#include "world/TemplateRoles.h"

namespace parkline {

struct LevelLoadResult {
    std::optional<ScriptableLevel> level;  // set when the level may be played
    std::string error;                     // "<file>: record <i>: <reason>" or "<file>: <reason>"

    explicit operator bool() const { return level.has_value(); }
};

class LevelAssetLoader {
public:
    static constexpr float rotationTolerance = 1e-3f;
    // The largest level played: twenty times the largest designed one, and
    // small enough that loading and the first frames stay quick.
    static constexpr size_t maxRecords = 4096;
    static constexpr size_t maxFileBytes = 1u << 20;

    // Reads and checks `file`. A refused level is also logged as an error.
    static LevelLoadResult load(const std::filesystem::path& file,
                                const TemplateCatalogue& catalogue, bool race);
    // Checks records already read; rotations are normalised in place.
    // `source` names the level in the message.
    static LevelLoadResult check(ScriptableLevel level, const std::string& source,
                                 const TemplateCatalogue& catalogue, bool race);

    static bool isBay(int32_t modelNumber) { return TemplateRoles::isBay(modelNumber); }
};

}  // namespace parkline
