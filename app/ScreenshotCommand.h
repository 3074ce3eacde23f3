// `parkline screenshot --scene NAME [--mode M --level L] --at SECONDS --out
// FILE.png [--screensize WxH] [--pref KEY=VALUE]... [--press NAME]... [--then
// SECONDS]`: runs a scene headless for that much game time, presses the named
// buttons in order (each followed by --then seconds) and writes the frame.
// Uses an in-memory store: saves are never touched.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace parkline {

struct ScreenshotOptions {
    std::string scene;
    std::optional<int> mode, level, vehicle;
    double at = 0;
    std::string out;
    int width = 1280, height = 720;
    // The "quality" setting to render with (0 low, 1 medium, 2 high).
    int quality = 2;
    // Stored before the scene starts, as KEY=VALUE.
    std::vector<std::string> prefs;
    // Buttons pressed after --at, by object name, and the time after each.
    std::vector<std::string> presses;
    double then = 0.5;
};

int runScreenshot(const ScreenshotOptions& options);

}  // namespace parkline
