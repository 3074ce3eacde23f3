/*
 * Keeps each delayed call in calls_ under an id and queues its due time in a min-heap, one for
 * game time and one for real time. The owner's list holds the same ids for lookup by name.
 * Cancelling leaves the heap entry behind; fireHeap() drops it when it comes up, since ids are not
 * reused.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Clock.h"

#include <algorithm>

namespace platform {
namespace {
constexpr double kMinPeriod = 1e-4;
}  // namespace

void Scheduler::schedule(Component* owner, std::string name, Timebase base, double now,
                         double delay, double period, std::function<void()> fn) {
    const uint64_t id = nextId_++;
    const double due = now + std::max(0.0, delay);
    // Zero or less means one shot and is stored as 0; a period of 0.00001 is raised to 0.0001.
    const double per = period > 0 ? std::max(period, kMinPeriod) : 0.0;
    calls_.emplace(id, Call{owner, std::move(name), base, due, per, std::move(fn)});
    OwnerCalls& mine = byOwner_[owner];
    mine.ids.push_back(id);
    ++mine.live;
    (base == Timebase::Game ? game_ : real_).push({due, id});
}

bool Scheduler::pending(const Component* owner, std::string_view name) const {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.ids.begin(), it->second.ids.end(), [&](uint64_t id) {
        auto call = calls_.find(id);
        return call != calls_.end() && call->second.name == name;
    });
}

void Scheduler::cancel(const Component* owner, std::string_view name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // erase() may compact or remove the list being walked, so the ids are gathered first.
    std::vector<uint64_t> doomed;
    for (uint64_t id : it->second.ids) {
        auto call = calls_.find(id);
        if (call != calls_.end() && call->second.name == name) doomed.push_back(id);
    }
    for (uint64_t id : doomed)
        erase(id);
}

void Scheduler::cancelAll(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (uint64_t id : it->second.ids)
        calls_.erase(id);
    byOwner_.erase(it);
}

void Scheduler::erase(uint64_t id) {
    auto it = calls_.find(id);
    if (it == calls_.end()) return;
    auto owner = byOwner_.find(it->second.owner);
    calls_.erase(it);
    if (owner == byOwner_.end()) return;
    OwnerCalls& mine = owner->second;
    if (--mine.live == 0) {
        byOwner_.erase(owner);
    } else if (mine.ids.size() > 2 * mine.live + 8) {
        // With 3 live calls the sweep starts at 15 ids.
        std::erase_if(mine.ids, [&](uint64_t i) { return !calls_.count(i); });
    }
}

void Scheduler::fire(double gameNow, double realNow) {
    // Taken once for both heaps, so a real-time call scheduled by a game-time one waits too.
    const uint64_t firstNew = nextId_;
    fireHeap(game_, gameNow, firstNew);
    fireHeap(real_, realNow, firstNew);
}

void Scheduler::fireHeap(Heap& heap, double now, uint64_t firstNewId) {
    // Entries go back after the loop; one still due would otherwise be popped again without end.
    std::vector<Due> again;
    while (!heap.empty() && heap.top().due <= now + Clock::kEpsilon) {
        const Due top = heap.top();
        heap.pop();
        auto it = calls_.find(top.id);
        // Cancelled, or rescheduled since (stale heap entry).
        if (it == calls_.end() || it->second.due != top.due) continue;
        if (top.id >= firstNewId) {
            again.push_back(top);
            continue;
        }
        // Copy: the call may cancel itself or schedule others while it runs.
        std::function<void()> fn = it->second.fn;
        if (it->second.period > 0) {
            // With due 1.0, period 0.5 and now 3.2, the step gives 1.5, which is past, so the next
            // is 3.7.
            it->second.due += it->second.period;
            // Behind by more than a period (long frame): fire once, then
            // continue from now instead of catching up with a burst.
            if (it->second.due <= now) it->second.due = now + it->second.period;
            again.push_back({it->second.due, top.id});
        } else {
            // Removed before fn() runs, so the call no longer counts as pending and may schedule
            // itself again.
            erase(top.id);
        }
        fn();
    }
    for (const Due& d : again)
        heap.push(d);
}

}  // namespace platform
