// `parkline level-report [--out-dir docs]`: drives every level with the
// autopilot and writes, per mode, a table of the measures and a plot of
// difficulty by level number (level-report.md, level-difficulty.png).
#pragma once

#include <string>

namespace parkline {

// 0 when written and every mode rises (no level much harder than the next
// three); 1 when a level failed, a mode does not rise, or a file could not
// be written (the report is still written when it can be).
int runLevelReport(const std::string& outDir);

}  // namespace parkline
