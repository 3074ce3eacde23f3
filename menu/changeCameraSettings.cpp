/*
 * Passes camera heights and distances on to the menu and turns off the view animation on its own
 * object; without a menu the values are dropped.
 */
#include "menu/changeCameraSettings.h"

#include "menu/MenuManager.h"
#include "platform/anim/AnimController.h"
#include "platform/core/GameObject.h"

namespace parkline {

void changeCameraSettings::awake() {
    // Registered by name, so renaming the method leaves the string to be kept.
    bindHandler("DeActivate", [this] { DeActivate(); });
}

void changeCameraSettings::changeHeight(float h) {
    if (auto* m = menu.get()) m->changeHeight(h);
}

void changeCameraSettings::changeDistance(float d) {
    if (auto* m = menu.get()) m->changeDistance(d);
}

void changeCameraSettings::DeActivate() {
    if (auto* a = object().getComponent<platform::AnimController>()) a->setEnabled(false);
}

}  // namespace parkline
