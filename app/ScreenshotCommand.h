// `parkline screenshot --scene NAME [--mode M --level L] --at SECONDS --out
// FILE.png [--screensize WxH] [--call Class.Handler ...]`: runs a scene headless for that much game
// time and writes the frame. Uses an in-memory store: saves are never touched.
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
    // Handlers ("Class.Handler") run after the first frame, in order: a
    // hint shown, a level solved, a panel opened.
    std::vector<std::string> calls;
    // Preferences stored before the scene loads, "key=value".
    std::vector<std::string> prefs;
};

int runScreenshot(const ScreenshotOptions& options);

}  // namespace parkline
