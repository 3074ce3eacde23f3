// Callbacks after a number of real seconds (the time scale is ignored), run
// at the end of a frame. Each request stands alone: a second one does not
// cancel the first. A callback is dropped if its owner is destroyed first.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;
class Engine;

class DelayedCallbacks : public EngineSystem {
public:
    explicit DelayedCallbacks(Engine& engine) : engine_(&engine) {}
    // The engine's callbacks; added to the engine on first use.
    static DelayedCallbacks& of(Engine& engine);

    // `fn` runs once, `seconds` of real time from now, if `owner` still exists
    // (disabled or hidden owners still get it).
    void after(Component& owner, double seconds, std::function<void()> fn);
    size_t pending() const { return calls_.size(); }

    void lateFrame() override;

private:
    struct Call {
        Ref<Component> owner;
        double due;
        std::function<void()> fn;
    };
    Engine* engine_;
    std::vector<Call> calls_;
};

// Shorthand: DelayedCallbacks::of(owner's engine).after(owner, seconds, fn).
void delayedCall(Component& owner, double seconds, std::function<void()> fn);

}  // namespace platform
