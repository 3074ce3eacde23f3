/*
 * Walks the scene's objects for a component that also implements RaceController and is not
 * destroyed, and wraps it in a handle.
 */
#include "world/RaceController.h"

#include "platform/core/Engine.h"

namespace parkline {

platform::Ref<RaceController> RaceController::find(const platform::Engine& engine) {
    RaceController* found = nullptr;
    engine.forEachObject([&found](platform::GameObject& o) {
        // Objects visited after a match are passed over, which keeps the first one.
        if (found) return;
        for (const auto& c : o.components())
            if (auto* r = dynamic_cast<RaceController*>(c.get()); r && !c->destroyed()) {
                // Shares the component's ownership, so the handle expires with it.
                found = r;
                return;
            }
    });
    if (!found) return {};
    // RaceController does not derive from Component, so a cross-cast is needed to reach
    // shared_from_this(). It cannot fail here, because found came from a component.
    auto* component = dynamic_cast<platform::Component*>(found);
    return std::shared_ptr<RaceController>(component->shared_from_this(), found);
}

}  // namespace parkline
