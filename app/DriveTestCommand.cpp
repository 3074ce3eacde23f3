/*
 * Drives a car around a built test level with a fixed script and reports what happened, without a
 * player. Each frame picks the phase for the current time, writes its inputs to the shared
 * controls and steps the engine, while a component on the car records contacts. A status line is
 * printed per simulated second and a summary at the end. Arguments are checked before any engine
 * is built, and bad ones return 2.
 */
#include "app/DriveTestCommand.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/testsupport/DriveTestLevel.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace parkline {
namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMaxSeconds = 3600.0;
// At 60 frames a second, the presets go on at about 0.5 s and height is measured after 1.5 s,
// which leaves a second to settle.
constexpr long kPresetFrame = 30, kSettledFrame = 90;

// What the scripted driver does during one part of its 12-second lap.
struct Phase {
    // The end is exclusive, and entries must be in rising order because phaseAt() takes the first
    // one that fits.
    double until;  // seconds into the lap
    bool gas;
    float brake;
    bool right;
    int gear;
    const char* what;
};
constexpr Phase kLap[] = {
    {4, true, 0, false, 0, "accelerate"}, {6, true, 0, true, 0, "turn right"},
    {7, false, 1, false, 0, "brake"},     {9, true, 0, false, 1, "reverse"},
    {10, false, 1, false, 1, "brake"},    {12, true, 0, false, 0, "pull away"},
};
constexpr double kLapSeconds = 12;

// At t = 18.5 the lap time is 6.5, so the 4 and 6 second entries are passed over and "brake" is
// chosen.
const Phase& phaseAt(double t) {
    const double lap = std::fmod(t, kLapSeconds);
    for (const Phase& p : kLap)
        if (lap < p.until) return p;
    // Not reached while the last entry ends at kLapSeconds, since the remainder stays below 12; it
    // covers a table that ends sooner.
    return kLap[std::size(kLap) - 1];
}

// Counts what the car touches, for the summary line.
struct Touches : Component {
    // The counters add up over the run for the summary, while the flags below follow the present
    // state for the status lines.
    int zoneEntries = 0, lineEntries = 0, hits = 0;
    bool inZone = false, onLine = false;
    void onTriggerEnter(const Contact& c) override {
        if (c.otherTag == "finishline") ++zoneEntries, inZone = true;
        if (c.otherTag == "wrongpark") ++lineEntries, onLine = true;
    }
    void onTriggerExit(const Contact& c) override {
        if (c.otherTag == "finishline") inZone = false;
        if (c.otherTag == "wrongpark") onLine = false;
    }
    void onCollisionStart(const Contact&) override { ++hits; }
};

std::string line(double t, const VehicleController& car, const GameObject& o, const Touches& k,
                 const char* what) {
    const glm::vec3 p = o.position();
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "t=%5.1f s  speed %6.1f km/h  position (%7.2f, %5.2f, %7.2f)  gear %s  rpm %5.0f"
                  "  %-10s%s%s",
                  t, car.speedKmh(), p.x, p.y, p.z, car.gear() == 1 ? "R" : "D", car.engineRPM(),
                  what, k.inZone ? "  in zone" : "", k.onLine ? "  on line" : "");
    return buf;
}

}  // namespace

// A preset that was not given is valid. Otherwise both values must be finite and within the
// limits, which are themselves allowed.
bool validPreset(const std::optional<glm::vec2>& p, float lo, float hi) {
    return !p || (std::isfinite(p->x) && std::isfinite(p->y) && p->x >= lo && p->x <= hi &&
                  p->y >= lo && p->y <= hi);
}

int runDriveTest(double seconds, const WheelPresets& presets, std::ostream& out) {
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxSeconds) {
        out << "drive-test: --seconds must be between 0 and " << kMaxSeconds << ", got " << seconds
            << "\n";
        return 2;
    }
    if (!validPreset(presets.camber, -10, 10) || !validPreset(presets.suspension, 0.02f, 1)) {
        out << "drive-test: --camber takes degrees from -10 to 10 and --suspension metres "
               "from 0.02 to 1, front and rear\n";
        return 2;
    }
    MemoryPrefStore prefs;
    Device device;
    Engine engine(prefs, device);
    DriveTestLevel level = DriveTestLevel::build(engine);
    Touches& touches = level.car->addComponent<Touches>();
    VehicleController& car = *level.controller;
    car.maxSpeed = 30;
    car.semiAutomaticGear = true;
    // Set on the built car, as the garage's looks do half a second in.
    auto applyPresets = [&] {
        for (int i = 0; i < 4; ++i) {
            VehicleWheel* w = car.wheel(i);
            if (!w) continue;
            // x holds the value for wheels 0 and 1, y the one for wheels 2 and 3; a preset not
            // given leaves the wheel as built.
            if (presets.camber) w->camber = i < 2 ? presets.camber->x : presets.camber->y;
            if (presets.suspension)
                w->suspensionDistance = i < 2 ? presets.suspension->x : presets.suspension->y;
        }
    };
    DrivingControls& controls = DrivingControls::of(engine);
    // Starting values beyond any real height, so the first measured frame replaces both.
    float lowest = 1e9f, highest = -1e9f;

    float top = 0;
    // Rounds to whole frames: 0.5 s gives 30, and 0.005 s gives none, so only the summary is
    // printed.
    const long frames = std::lround(seconds / kFrame);
    for (long f = 1; f <= frames; ++f) {
        // Time at the start of the frame, so frame 1 is at 0; the status line below uses the time
        // at its end.
        const double t = (f - 1) * kFrame;
        const Phase& p = phaseAt(t);
        // The inputs are written before step() so that the same frame acts on them.
        controls.gasPressed = p.gas;
        controls.brakeInput = p.brake;
        controls.rightPressed = p.right;
        controls.gear = p.gear;
        if (f == kPresetFrame) applyPresets();
        engine.step(kFrame);
        // The absolute value lets reversing count towards the top speed.
        top = std::max(top, std::abs(car.speedKmh()));
        if (f > kSettledFrame) {  // once it has settled on its new springs
            lowest = std::min(lowest, level.car->position().y);
            highest = std::max(highest, level.car->position().y);
        }
        if (f % 60 == 0) out << line(f * kFrame, car, *level.car, touches, p.what) << "\n";
    }
    char buf[240];
    // A run of 90 frames or fewer measures no height, so 0 is printed in place of the starting
    // values.
    std::snprintf(buf, sizeof buf,
                  "drive-test: %.1f s, top speed %.1f km/h, zone entries %d, line entries %d, "
                  "hits %d, body height %.3f to %.3f m",
                  frames * kFrame, top, touches.zoneEntries, touches.lineEntries, touches.hits,
                  frames > kSettledFrame ? lowest : 0.0f, frames > kSettledFrame ? highest : 0.0f);
    out << buf << "\n";
    return 0;
}

int runDriveTest(double seconds, const WheelPresets& presets) {
    return runDriveTest(seconds, presets, std::cout);
}

}  // namespace parkline
