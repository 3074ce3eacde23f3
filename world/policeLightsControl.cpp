/*
 * Decides between flashing and darkness on each enabling; a quality of 1 stays dark and 2 flashes.
 */
#include "world/policeLightsControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/Keys.h"

namespace parkline {

void policeLightsControl::onEnable() {
    if (state::keys::Quality.read(engine().prefs()) > kDarkUpToQuality)
        startRoutine(flash());
    else
        show(false, false);
}

platform::Routine policeLightsControl::flash() {
    // Ends when the object is hidden (routines stop with their component).
    for (;;) {
        // One light goes off in the same step as the other comes on, so a full cycle lasts 0.6 s.
        show(true, false);
        co_await platform::waitSeconds(kHalfCycleSeconds);
        show(false, true);
        co_await platform::waitSeconds(kHalfCycleSeconds);
    }
}

void policeLightsControl::show(bool blue, bool red) {
    if (auto* b = BlueLights.get()) b->setActive(blue);
    if (auto* r = RedLights.get()) r->setActive(red);
}

}  // namespace parkline
