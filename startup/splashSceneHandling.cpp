/*
 * Registers nextStep() by name so that scene content can swap this object for obj.
 */
#include "startup/splashSceneHandling.h"

namespace parkline {

void splashSceneHandling::awake() {
    bindHandler("nextStep", [this] { nextStep(); });
}

void splashSceneHandling::nextStep() {
    if (auto* next = obj.get()) next->setActive(true);
    object().setActive(false);
}

}  // namespace parkline
