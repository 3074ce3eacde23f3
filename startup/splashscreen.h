// The splash scene's controller: drops a reward left over from the last run,
// picks the game's render resolution from the screen size (and memory),
// and 9 s later loads "MainMenu" with the platform's busy indicator running.
// The render resolution is the size frames are drawn at and scaled to the
// window; the monitor's video mode is never changed.
#pragma once

#include "platform/core/Component.h"

namespace parkline {

class splashscreen : public platform::Component {
public:
    static constexpr double kMenuDelaySeconds = 9.0;
    static constexpr int kLowMemoryMb = 4000;
    static constexpr double kLowMemoryScale = 0.8;

    struct ResolutionRule {
        double width, height;  // the screen after the memory scaling
        int newWidth, newHeight;
    };
    static constexpr ResolutionRule kResolutions[] = {
        {1280, 720, 1024, 576},
        {1920, 1080, 1600, 900},
        {2560, 1440, 1920, 1080},
    };

    std::string_view className() const override { return "splashscreen"; }

    // Width and height of the screen's resolution, after the memory scaling.
    double screenwidth = 0;
    double screenHeight = 0;

    void awake() override;
    // Time scale 1, "RewardWatch" 0, then the resolution step.
    void start() override;

private:
    // The resolution step; schedules "StartGame".
    void loadmainMenu();
    // Busy indicator on, then "MainMenu".
    void StartGame();
};

}  // namespace parkline
