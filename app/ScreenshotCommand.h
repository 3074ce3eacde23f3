// `parkline screenshot --scene NAME [--mode M --level L] --at SECONDS --out
// FILE.png [--screensize WxH]`: runs a scene headless for that much game time
// and writes the frame. With --scenario FILE the scenario script sets the
// game up and runs first (its scene, prefs, steps), then --at more seconds.
// Uses an in-memory store: saves are never touched.
#pragma once

#include <optional>
#include <string>

namespace parkline {

struct ScreenshotOptions {
    std::string scene;
    std::string scenario;  // a scenario script to run first
    std::string ads;       // --ads, as for play
    std::optional<int> mode, level, vehicle;
    double at = 0;
    std::string out;
    int width = 1280, height = 720;
    // The "quality" setting to render with (0 low, 1 medium, 2 high).
    int quality = 2;
};

int runScreenshot(const ScreenshotOptions& options);

}  // namespace parkline
