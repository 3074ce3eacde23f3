// Delayed calls by name, owned by components. The callable is stored with
// the name; the name is only the key for the pending test and cancel.
#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;

class Scheduler {
public:
    enum class Timebase { Game, Real };

    // Fires once at now + delay, then every `period` seconds if period > 0.
    void schedule(Component* owner, std::string name, Timebase base, double now, double delay,
                  double period, std::function<void()> fn);
    bool pending(const Component* owner, std::string_view name) const;
    void cancel(const Component* owner, std::string_view name);
    void cancelAll(const Component* owner);
    // Fires every call due at the given times, each at most once per call of
    // fire(); calls scheduled while firing wait for the next fire().
    void fire(double gameNow, double realNow);
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        std::string name;
        Timebase base;
        double due;
        double period;
        std::function<void()> fn;
    };
    struct Due {
        double due;
        uint64_t id;
        bool operator>(const Due& o) const { return due > o.due || (due == o.due && id > o.id); }
    };
    using Heap = std::priority_queue<Due, std::vector<Due>, std::greater<>>;

    void erase(uint64_t id);
    void fireHeap(Heap& heap, double now, uint64_t firstNewId);

    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, Call> calls_;
    // Ids per owner; ids of calls already gone are dropped lazily (compacted
    // when they outnumber the live ones), so firing stays O(log n).
    struct OwnerCalls {
        std::vector<uint64_t> ids;
        size_t live = 0;
    };
    std::unordered_map<const Component*, OwnerCalls> byOwner_;
    Heap game_, real_;
};

}  // namespace platform
