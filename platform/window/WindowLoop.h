// Playing in a window: opens the SDL window and GL context, then runs the
// engine's frames on real time (the engine takes its fixed physics steps),
// draws each frame, plays the sound, and feeds mouse, touch, keyboard and
// game controllers to the game. Pauses (time scale 0) while the window is in
// the background and resumes where it was. Components hear of it through the
// engine's notices: focusLost/focusRegained on every change of focus,
// paused/resumed when the time stops and starts again, quitRequested when the
// window is closed. Print Screen (or F12) saves a PNG under the screenshots
// folder, F11 toggles full screen. Works under SDL_VIDEODRIVER=offscreen too
// (a run without a display).
#pragma once

#include <string>

namespace platform {

class Engine;

struct WindowOptions {
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool vsync = true;
    // Pause while the window does not have the focus.
    bool pauseWhenUnfocused = true;
    // Where Print Screen saves (created when needed); empty: no screenshots.
    std::string screenshotDir;
    // Stop after this many seconds of real time (0: until the game quits or
    // the window closes).
    double seconds = 0;
    std::string title = "Parkline";
};

class WindowLoop {
public:
    // Returns 0 after a normal end, 1 when no window could be opened (logged).
    static int run(Engine& engine, const WindowOptions& options);
};

inline int runWindowed(Engine& engine, const WindowOptions& options) {
    return WindowLoop::run(engine, options);
}

}  // namespace platform
