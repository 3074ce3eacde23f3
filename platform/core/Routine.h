// Timed routines: a component method returning `Routine` may `co_await` a wait
// (game seconds, real seconds, the next frame or a condition). The engine
// resumes it after the frame's updates. A routine ends when it returns, or
// when its component is disabled, its object hidden or either destroyed; the
// routine's frame is then destroyed without resuming, so code after the last
// wait simply never runs.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace platform {

struct RoutineWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    // Runs until the next wait (or the end).
    void resume() {
        if (!done()) h_.resume();
    }
    RoutineWait& wait() { return h_.promise().wait; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await waitSeconds(2): two seconds of game time (stops while paused).
inline detail::WaitAwaiter waitSeconds(double s) {
    return {{RoutineWait::Kind::GameSeconds, s, {}}};
}
// co_await waitRealSeconds(3): three seconds of real time, ignoring the time scale.
inline detail::WaitAwaiter waitRealSeconds(double s) {
    return {{RoutineWait::Kind::RealSeconds, s, {}}};
}
// co_await nextFrame(): resume in the next frame.
inline detail::WaitAwaiter nextFrame() {
    return {{RoutineWait::Kind::Frame, 0, {}}};
}
// co_await waitUntil(pred): resume in the first frame where pred() holds.
inline detail::WaitAwaiter waitUntil(std::function<bool()> pred) {
    return {{RoutineWait::Kind::Until, 0, std::move(pred)}};
}

}  // namespace platform
