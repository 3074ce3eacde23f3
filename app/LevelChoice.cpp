/*
 * Loads the mode table and tests the mode first, then the level within it, returning text to show
 * the user. With neither given it answers at once without reading the table.
 */
#include "app/LevelChoice.h"

#include "platform/core/AssetPath.h"
#include "world/ModeTable.h"

namespace parkline {

std::string LevelChoice::problem(std::optional<int> mode, std::optional<int> level,
                                 int storedMode) {
    if (!mode && !level) return {};
    const auto table = ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return table.error;
    const int m = mode.value_or(storedMode);
    // Ruled out before the level test, which would otherwise offer the range 1..0.
    if (table.table->levelCount(m) == 0) {
        std::string playable;
        for (int i = 0; i < static_cast<int>(table.table->modes.size()); ++i)
            if (table.table->levelCount(i) > 0)
                playable += (playable.empty() ? "" : ", ") + std::to_string(i);
        return "--mode must be one with levels (" + playable + "), got " + std::to_string(m);
    }
    const int count = table.table->levelCount(m);
    // Levels count from 1: with 12 levels, 1 and 12 pass while 0 and 13 are refused.
    if (level && (*level < 1 || *level > count))
        return "--level must be 1.." + std::to_string(count) + " in mode " + std::to_string(m) +
               ", got " + std::to_string(*level);
    return {};
}

}  // namespace parkline
