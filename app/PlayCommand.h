// `parkline play`: starts the game on the first scene of the build list (or
// the one asked for), optionally straight into a level for development.
#pragma once

#include <optional>
#include <string>

namespace parkline {

// Values given on the command line replace what the machine reports.
struct DeviceOverrides {
    std::optional<std::string> processor, gpu, graphicsApi;
    std::optional<int> memoryMb;
    std::optional<bool> offline;
};

struct PlayOptions {
    DeviceOverrides device;
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::string ads;  // --ads: "" the default settings, "off", or a settings file
    std::optional<int> mode, level, vehicle;
    // Headless run: stop after this much game time (0 = until quit).
    double seconds = 0;
    bool fullscreen = false;
    bool headless = false;
    bool vsync = true;
    int width = 1280, height = 720;
};

int runPlay(const PlayOptions& options);

}  // namespace parkline
