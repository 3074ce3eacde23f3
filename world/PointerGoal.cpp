/*
 * Claims the scene's pointer when enabled and releases it when disabled, looking it up by name
 * each time and doing nothing if it is absent.
 */
#include "world/PointerGoal.h"

#include "platform/core/Engine.h"
#include "world/lookat2d.h"

namespace parkline {

namespace {
lookat2d* scenePointer(platform::Engine& e) {
    platform::GameObject* o = e.findAny("TargetPointer");
    return o ? o->getComponent<lookat2d>() : nullptr;
}
}  // namespace

void PointerGoal::onEnable() {
    if (auto* p = scenePointer(engine())) {
        p->setTarget(&object());
        p->object().setActive(true);
    }
}

void PointerGoal::onDisable() {
    auto* p = scenePointer(engine());
    // Another goal may have claimed the pointer since; it then keeps its target and stays visible.
    if (!p || p->Target.get() != &object()) return;
    p->setTarget(nullptr);
    p->object().setActive(false);
}

}  // namespace parkline
