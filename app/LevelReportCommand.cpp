/*
 * Drives the listed levels, groups the measures by mode, scores them, and writes a Markdown table
 * per mode along with one plot. A level that fails or stands out as too hard does not stop the
 * report; it is marked there and turns the exit code to 1.
 */
#include "app/LevelReportCommand.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/DifficultyPlot.h"
#include "app/LevelCheckCommand.h"
#include "levelgen/LevelDifficulty.h"
#include "platform/data/TextFile.h"
#include "platform/log/Log.h"

namespace parkline {

namespace {

// Indexed by mode number, so a checked mode above 5 would need a name added here.
constexpr const char* kModeNames[] = {"Simple", "Hard", "VIP", "Parking Jam", "Steering", "Race"};

std::string fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

}  // namespace

int runLevelReport(const std::string& outDir) {
    platform::Log::setConsole(false);
    const LevelList list = listLevels(std::nullopt, std::nullopt);
    if (!list.error.empty()) {
        std::fprintf(stderr, "level-report: %s\n", list.error.c_str());
        return 1;
    }
    // The map's ordering puts the report's sections and the plot's lines in ascending mode number.
    std::map<int, std::vector<LevelMeasures>> byMode;
    bool ok = true;
    for (const auto& [m, l] : list.levels) {
        byMode[m].push_back(LevelRun(m, l).drive());
        std::printf("%s\n", byMode[m].back().line().c_str());
        ok = ok && byMode[m].back().passed();
    }
    std::ostringstream md;
    // The formula is written out by hand while the scores come from LevelDifficulty::score, so a
    // change to one needs the other. As printed, 40 s, 100 m and 0.25 m of clearance make 4 + 2.5
    // + 2 = 8.5.
    md << "# Level report\n\nEvery level driven by the autopilot with the game's physics and "
          "controls (`parkline level-report`). Difficulty = seconds / 10 + metres / 40 + "
          "1 / (tightest clearance + 0.25). A mode rises when no level scores more than "
       << LevelDifficulty::kMuchHarder
       << " times the hardest of the next three.\n\n![Difficulty by level](level-difficulty.png)\n";
    DifficultyPlot plot(960, 440);
    for (const auto& [mode, levels] : byMode) {
        // Filled in the order of levels, so one index serves both; the entries of steep are such
        // indices too, not level numbers.
        std::vector<double> scores;
        for (const LevelMeasures& m : levels)
            scores.push_back(LevelDifficulty::score(m.seconds, m.pathLength, m.clearance));
        const auto steep = LevelDifficulty::tooHard(scores);
        plot.addLine(mode, scores);
        md << "\n## Mode " << mode << " (" << kModeNames[mode] << "): " << levels.size()
           << " levels" << (steep.empty() ? ", rising\n\n" : "\n\n")
           << "| level | seconds | budget | metres | hits | tightest m | records | difficulty |\n"
           << "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
        for (size_t i = 0; i < levels.size(); ++i) {
            const LevelMeasures& m = levels[i];
            md << "| " << m.level << " | " << fixed(m.seconds, 1) << " | " << fixed(m.budget, 0)
               << " | " << fixed(m.pathLength, 0) << " | " << m.hits << " | "
               << fixed(m.clearance, 2) << " | " << m.records << " | " << fixed(scores[i], 2)
               << (m.passed() ? "" : " (not finished)") << " |\n";
        }
        for (size_t i : steep) {
            md << "\nLevel " << levels[i].level << " is much harder than the three after it.\n";
            std::fprintf(stderr,
                         "level-report: mode %d level %d is much harder than the next three\n",
                         mode, levels[i].level);
            ok = false;
        }
    }
    std::string why;
    std::filesystem::create_directories(outDir);
    const std::string picture = (std::filesystem::path(outDir) / "level-difficulty.png").string();
    // The picture is written first and a failure skips the report, so no new report links to a
    // picture that could not be made.
    if (!plot.write(picture, why) ||
        !platform::TextFile::replace(std::filesystem::path(outDir) / "level-report.md", md.str(),
                                     why)) {
        std::fprintf(stderr, "level-report: %s\n", why.c_str());
        return 1;
    }
    std::printf("level-report: wrote %s/level-report.md and %s\n", outDir.c_str(), picture.c_str());
    // Both files exist by now even when this returns 1.
    return ok ? 0 : 1;
}

}  // namespace parkline
