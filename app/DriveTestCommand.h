// `parkline drive-test --seconds N [--camber F R] [--suspension F R]`:
// drives the built-in test level headless with a scripted driver and prints
// the car's speed, position and body height each second. The wheel presets
// (camber in degrees, suspension travel in metres, per axle) are the ones
// the garage's camber and suspension options set.
#pragma once

#include <optional>
#include <ostream>

#include <glm/glm.hpp>

namespace parkline {

struct WheelPresets {
    std::optional<glm::vec2> camber, suspension;  // front, rear
};

// Returns the process exit code: 0 after the run, 2 for a bad duration or preset.
int runDriveTest(double seconds, const WheelPresets& presets, std::ostream& out);
int runDriveTest(double seconds, const WheelPresets& presets = {});

}  // namespace parkline
