/*
 * Turns trigger contacts tagged "ignore" into hide() and set() calls on the linked bay; other
 * tags, or an empty link, change nothing.
 */
#include "world/parkingcolScript.h"

namespace parkline {

void parkingcolScript::HideObjects() {
    if (auto* bay = script.get()) bay->hide();
}

void parkingcolScript::ShowObjects() {
    if (auto* bay = script.get()) bay->set();
}

void parkingcolScript::onTriggerEnter(const platform::Contact& c) {
    if (c.otherTag == "ignore") HideObjects();
}

void parkingcolScript::onTriggerExit(const platform::Contact& c) {
    if (c.otherTag == "ignore") ShowObjects();
}

}  // namespace parkline
