// Behaviour attached to an object. Lifecycle hooks are virtual with empty
// defaults; a component overrides only what it uses. All hooks run on the
// frame thread; a hook may create, hide, re-parent or destroy objects
// (destruction is deferred to the end of the frame).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Engine;
class GameObject;
class Component;

// The per-frame hooks; the engine walks a list of its own for each, holding
// only the components whose class overrides that hook.
enum class FramePhase : uint8_t { FixedStep, Update, LateUpdate };
inline constexpr size_t kFramePhases = 3;
inline constexpr uint8_t kAllFramePhases = (1u << kFramePhases) - 1;

// A run-time state value that a component exposes to scenarios.
using FieldValue = std::variant<bool, int64_t, double, std::string>;

class Component : public std::enable_shared_from_this<Component> {
public:
    struct Handler {
        std::string name;
        std::function<void(int)> call;
    };
    struct Field {
        std::string name;
        std::function<FieldValue()> get;
    };

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The name scenarios and logs use for this component's class.
    virtual std::string_view className() const { return "Component"; }

    GameObject& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the tree: the component receives updates.
    bool activeAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    template <class T = Component>
    Ref<T> ref() {
        if constexpr (std::is_same_v<T, Component>)
            return Ref<T>(weak_from_this());
        else
            return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // ---- Lifecycle, called by the engine ----
    // Once, the first time the object is active in the tree (enabled or not).
    virtual void awake() {}
    // Each time the component becomes enabled with its object active.
    virtual void onEnable() {}
    // Once, before the first fixed step or update after the first onEnable.
    virtual void start() {}
    // Every fixed physics step (1/50 s of game time), before the physics step.
    virtual void fixedStep() {}
    // Every frame.
    virtual void update() {}
    // Every frame, after all updates, delayed calls and routines.
    virtual void lateUpdate() {}
    // Each time it stops receiving updates (disabled, object hidden, destroyed).
    virtual void onDisable() {}
    // Once, when destroyed (after onDisable). Its object still exists.
    virtual void onDestroy() {}

    // ---- Physics contacts, after each fixed step ----
    // Triggers: enter once, stay every step while overlapping, exit once (also
    // when either side is disabled, hidden or destroyed). Solid contacts: start
    // once per touching pair. Contacts reach active, enabled components only.
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionStart(const Contact&) {}

    // ---- Engine notices (Engine::notify), to every live component ----
    // The window lost the input focus, or got it back.
    virtual void focusLost() {}
    virtual void focusRegained() {}
    // The app went to the background and its time stopped (time scale 0,
    // sound paused), or came back; the engine restores the time scale after
    // resumed() unless a component set one.
    virtual void paused() {}
    virtual void resumed() {}
    // Something asked the game to close (once); the frame loop ends after it.
    virtual void quitRequested() {}
    // The scene is about to be replaced; every object of it still exists.
    // Objects kept across scenes hear it too.
    virtual void sceneUnloading() {}

    // ---- Delayed calls by name (game time; cancelled when disabled) ----
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string name, double delay, double period, std::function<void()> fn);
    // Real time, ignoring the time scale.
    void invokeReal(std::string name, double delay, std::function<void()> fn);
    bool isInvoking(std::string_view name) const;
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();

    // ---- Timed routines (end when disabled, hidden or destroyed) ----
    // Runs the routine at once up to its first wait.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // ---- Bindings for buttons, scene events and scenarios ----
    void bindHandler(std::string name, std::function<void(int)> fn);
    void bindHandler(std::string name, std::function<void()> fn);
    // A handler without argument, kept as it is (no second wrapper).
    template <class F>
    requires std::is_invocable_v<F&>
    void bindHandler(std::string name, F fn) {
        bindHandler(std::move(name),
                    std::function<void(int)>([f = std::move(fn)](int) mutable { f(); }));
    }
    // Binds operations of the component's own class T, each under its name.
    template <class T>
    void bindOperations(std::initializer_list<std::pair<const char*, void (T::*)()>> ops) {
        for (const auto& [name, fn] : ops)
            bindHandler(name, [self = static_cast<T*>(this), fn = fn] { (self->*fn)(); });
    }
    void exposeField(std::string name, std::function<FieldValue()> get);
    const Handler* handler(std::string_view name) const;
    const Field* field(std::string_view name) const;
    const std::vector<Field>& fields() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable delivered, onDisable not yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    size_t slot_ = 0;  // index in the engine's list of all components
    // Which frame hooks the class overrides, and the index in each of those
    // phases' lists.
    uint8_t framePhases_ = kAllFramePhases;
    size_t phaseSlot_[kFramePhases] = {};
    struct Bindings {
        std::vector<Handler> handlers;
        std::vector<Field> fields;
    };
    std::unique_ptr<Bindings> bindings_;
};

// The frame hooks T overrides. A hook T cannot name plainly (private or
// overloaded) counts as overridden: visiting an empty hook is only slower.
template <class T>
constexpr uint8_t framePhasesOf() {
    using Hook = void (Component::*)();
    uint8_t phases = kAllFramePhases;
    auto none = [&](FramePhase p) { phases &= ~(1u << static_cast<unsigned>(p)); };
    if constexpr (requires { requires std::is_same_v<decltype(&T::fixedStep), Hook>; })
        none(FramePhase::FixedStep);
    if constexpr (requires { requires std::is_same_v<decltype(&T::update), Hook>; })
        none(FramePhase::Update);
    if constexpr (requires { requires std::is_same_v<decltype(&T::lateUpdate), Hook>; })
        none(FramePhase::LateUpdate);
    return phases;
}

}  // namespace platform
