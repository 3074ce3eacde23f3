#include "world/DisableAfterDelay.h"

#include "platform/core/GameObject.h"

namespace parkline {

void DisableAfterDelay::onEnable() {
    startRoutine(hideLater());
}

platform::Routine DisableAfterDelay::hideLater() {
    // Hiding the object ends this routine, so a later showing waits anew.
    co_await platform::waitSeconds(timer);
    object().setActive(false);
}

}  // namespace parkline
