/*
 * Keeps requested callbacks in one list per engine and runs the due ones at the end of a frame. A
 * request stores its due moment on the real-time clock. The frame step takes the due ones out,
 * sorts them by that moment and calls those whose owner still lives.
 */
#include "platform/tween/DelayedCallbacks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace platform {
DelayedCallbacks& DelayedCallbacks::of(Engine& engine) {
    if (auto* d = engine.system<DelayedCallbacks>()) return *d;
    return engine.addSystem<DelayedCallbacks>(engine);
}

void DelayedCallbacks::after(Component& owner, double seconds, std::function<void()> fn) {
    if (!fn) return;
    // NaN, infinite and negative delays become zero, so the call runs at the next lateFrame.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    calls_.push_back({owner.ref(), engine_->clock().realTime() + seconds, std::move(fn)});
}

void DelayedCallbacks::lateFrame() {
    const double now = engine_->clock().realTime() + Clock::kEpsilon;
    // Due calls leave the list before any runs: a callback may add more.
    std::vector<Call> due;
    auto split = std::stable_partition(calls_.begin(), calls_.end(),
                                       [&](const Call& c) { return c.due > now; });
    std::move(split, calls_.end(), std::back_inserter(due));
    calls_.erase(split, calls_.end());
    // The stable partition and sort keep calls with the same due moment in the order they were
    // requested.
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due < b.due; });
    for (Call& c : due) {
        // Checked just before each call, because an earlier callback in this batch may have
        // destroyed the owner.
        Component* owner = c.owner.get();
        if (owner && !owner->destroyed()) c.fn();
    }
}

void delayedCall(Component& owner, double seconds, std::function<void()> fn) {
    DelayedCallbacks::of(owner.engine()).after(owner, seconds, std::move(fn));
}

}  // namespace platform
