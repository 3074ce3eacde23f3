/*
 * Passes a component's requests on to the engine reached through its object: state changes go to
 * refresh, delayed calls to the scheduler with the component as their owner, routines to the
 * engine's list. Handlers and exposed fields stay in the component, in a block allocated at the
 * first binding.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

Component::~Component() = default;

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an object there is no engine to tell, so the flag is just stored.
    if (object_) engine().refresh(*this);
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    // Needs an attached component, since engine() goes through object_; isInvoking and the cancel
    // calls test for that instead.
    Engine& e = engine();
    // The delay counts from the current frame's game time, and the 0 is the period, where
    // invokeRepeating passes its own.
    e.scheduler().schedule(this, std::move(name), Scheduler::Timebase::Game, e.clock().time(),
                           delay, 0, std::move(fn));
}

void Component::invokeRepeating(std::string name, double delay, double period,
                                std::function<void()> fn) {
    Engine& e = engine();
    e.scheduler().schedule(this, std::move(name), Scheduler::Timebase::Game, e.clock().time(),
                           delay, period, std::move(fn));
}

void Component::invokeReal(std::string name, double delay, std::function<void()> fn) {
    Engine& e = engine();
    e.scheduler().schedule(this, std::move(name), Scheduler::Timebase::Real, e.clock().realTime(),
                           delay, 0, std::move(fn));
}

bool Component::isInvoking(std::string_view name) const {
    return object_ && engine().scheduler().pending(this, name);
}

void Component::cancelInvoke(std::string_view name) {
    if (object_) engine().scheduler().cancel(this, name);
}

void Component::cancelAllInvokes() {
    if (object_) engine().scheduler().cancelAll(this);
}

void Component::startRoutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    engine().stopRoutines(*this);
}

void Component::bindHandler(std::string name, std::function<void(int)> fn) {
    if (!bindings_) {
        bindings_ = std::make_unique<Bindings>();
        bindings_->handlers.reserve(8);  // what most components bind
    }
    // Growing past the reserved room moves the handlers, so a pointer obtained from handler() must
    // not be kept across a later bind.
    bindings_->handlers.push_back({std::move(name), std::move(fn)});
}

void Component::bindHandler(std::string name, std::function<void()> fn) {
    bindHandler(std::move(name), [f = std::move(fn)](int) { f(); });
}

void Component::exposeField(std::string name, std::function<FieldValue()> get) {
    if (!bindings_) bindings_ = std::make_unique<Bindings>();
    bindings_->fields.push_back({std::move(name), std::move(get)});
}

const Component::Handler* Component::handler(std::string_view name) const {
    if (!bindings_) return nullptr;
    auto& hs = bindings_->handlers;
    // The first match wins: a second handler bound under the same name is stored but not found
    // here.
    auto it = std::find_if(hs.begin(), hs.end(), [&](const Handler& h) { return h.name == name; });
    return it == hs.end() ? nullptr : &*it;
}

const Component::Field* Component::field(std::string_view name) const {
    if (!bindings_) return nullptr;
    auto& fs = bindings_->fields;
    auto it = std::find_if(fs.begin(), fs.end(), [&](const Field& f) { return f.name == name; });
    return it == fs.end() ? nullptr : &*it;
}

const std::vector<Component::Field>& Component::fields() const {
    // A shared empty list, so that a reference can be returned even when nothing was bound.
    static const std::vector<Field> none;
    return bindings_ ? bindings_->fields : none;
}

}  // namespace platform
