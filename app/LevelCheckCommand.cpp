/*
 * Picks levels from the mode table and drives them one after another, going on past failures so
 * that one run names them all. Results go to standard output and failures to the error stream;
 * generate-levels reads that output and the exit code, so both are an interface. The level report
 * shares listLevels.
 */
#include "app/LevelCheckCommand.h"

#include <cstdio>
#include <string>

#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "world/ModeTable.h"

namespace parkline {

// A filter left out matches everything. Mode 3 is not among the checked modes, so asking for it
// leaves the list empty and gives the "no level" error.
LevelList listLevels(std::optional<int> mode, std::optional<int> level) {
    LevelList out;
    const auto file = platform::AssetPath::of("modes.json");
    auto table = ModeTable::load(file);
    if (!table) {
        out.error = table.error;
        return out;
    }
    for (int m : kCheckedModes) {
        if (mode && *mode != m) continue;
        for (int l = 1; l <= table.table->levelCount(m); ++l)
            if (!level || *level == l) out.levels.emplace_back(m, l);
    }
    if (out.levels.empty())
        out.error = file.string() + ": no level " + (level ? std::to_string(*level) : "") +
                    (mode ? " in mode " + std::to_string(*mode) : "");
    return out;
}

int runCheckLevels(std::optional<int> mode, std::optional<int> level) {
    platform::Log::setConsole(false);
    const LevelList list = listLevels(mode, level);
    if (!list.error.empty()) {
        std::fprintf(stderr, "check-levels: %s\n", list.error.c_str());
        return 2;
    }
    std::string failed;
    for (const auto& [m, l] : list.levels) {
        const LevelMeasures measures = LevelRun(m, l).drive();
        std::printf("%s\n", measures.line().c_str());
        // Output to a pipe is buffered in blocks, so without the flush a parent process would see
        // no progress until much later.
        std::fflush(stdout);
        if (!measures.passed())
            failed += " mode " + std::to_string(m) + " level " + std::to_string(l) + ";";
    }
    if (failed.empty()) return 0;
    std::fprintf(stderr, "check-levels: not finished:%s\n", failed.c_str());
    return 1;
}

}  // namespace parkline
