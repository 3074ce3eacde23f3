/*
 * Runs the countdown as a routine, which ends by starting the race and then setting the animator's
 * "start" switch. Counted from startCounting(), the red lamps come on at 0.8, 1.6 and 2.4 s, green
 * follows at 3.2 s and the race starts at 3.7 s.
 */
#include "world/startinglightscontrol.h"

#include "platform/anim/AnimController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace parkline {

void startinglightscontrol::awake() {
    if (auto* a = object().getComponent<platform::AnimController>())
        anim = a->ref<platform::AnimController>();
    // A controller linked before waking is kept.
    if (!gm) gm = RaceController::find(engine());
    bindHandler("startCounting", [this] { startCounting(); });
    bindHandler("deactivate", [this] { deactivate(); });
}

void startinglightscontrol::startCounting() {
    startRoutine(startCount());
}

void startinglightscontrol::deactivate() {
    object().setActive(false);
}

void startinglightscontrol::showLamp(size_t i, const std::string& picture) {
    // With fewer lamps than red steps, the extra index is ignored while sounds and waits go on, so
    // the timing holds.
    if (i < lights.size())
        if (auto* img = lights[i].get()) img->sprite = picture;
}

platform::Routine startinglightscontrol::startCount() {
    co_await platform::waitSeconds(kStepSeconds);
    for (size_t lamp = 0; lamp < kRedLamps; ++lamp) {
        showLamp(lamp, red);
        if (auto* s = signalSound.get()) s->play();
        co_await platform::waitSeconds(kStepSeconds);
    }
    for (size_t lamp = 0; lamp < lights.size(); ++lamp)
        showLamp(lamp, green);
    if (auto* s = signalSound2.get()) s->play();
    co_await platform::waitSeconds(kGreenSeconds);
    if (auto* race = gm.get()) race->startRace();
    if (auto* a = anim.get()) a->setBool("start", true);
}

}  // namespace parkline
