/*
 * Drives the scene one frame at a time. step advances the clock, runs queued starts, fixed steps,
 * updates, delayed calls, routines and late updates, then carries out what was put off:
 * destruction, a requested scene load and the tidying of the lists. Roots are owned by the root
 * list and children by their parent, while the component lists hold plain pointers that unlist
 * nulls in place, so hooks can create and destroy during a walk. refresh turns changes of enabled,
 * active and destroyed state into hooks, and construct holds that back until a build is complete.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <iterator>

#include "platform/log/Log.h"

namespace platform {

Engine::Engine(PrefStore& prefs, Device& device) : prefs_(&prefs), device_(&device) {}

Engine::~Engine() {
    // Components may still talk to systems while they go; systems go last.
    // Last root first; a hook may add roots, which go in the next round.
    while (!roots_.empty())
        destroyAll({roots_.rbegin(), roots_.rend()});
    routines_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- frame

template <class Fn>
void Engine::forLive(FramePhase phase, Fn&& fn) {
    // Components added during the walk wait for the next frame.
    const auto& list = phases_[static_cast<size_t>(phase)];
    const size_t n = list.size();
    // Walked by index, because a hook that adds components can make the vector reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && c->live_ && c->started_) fn(*c);
}

void Engine::step(double realSeconds) {
    clock_.beginFrame(realSeconds);
    runStarts();
    while (clock_.nextFixedStep()) {
        // Repeated in the loop so that a component enabled during one fixed step is started before
        // the next; the call after the loop does the same for the updates.
        runStarts();
        forLive(FramePhase::FixedStep, [](Component& c) { c.fixedStep(); });
        for (auto& [type, s] : systems_)
            s->fixedStep(Clock::kFixedStep);
    }
    clock_.endFixedSteps();
    runStarts();
    forLive(FramePhase::Update, [](Component& c) { c.update(); });
    scheduler_.fire(clock_.time(), clock_.realTime());
    resumeRoutines();
    forLive(FramePhase::LateUpdate, [](Component& c) { c.lateUpdate(); });
    for (auto& [type, s] : systems_)
        s->lateFrame();
    // This order matters: a scene load empties more list slots, so compaction comes after it and
    // clears both lots at once.
    flushDestroyed();
    flushSceneLoad();
    compactComponents();
    // Late updates, destruction and the scene load may have stopped routines since the sweep in
    // resumeRoutines.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.owner == nullptr; });
}

void Engine::run(double seconds, double frameSeconds) {
    if (frameSeconds <= 0) frameSeconds = 1.0 / 60.0;
    // Rounds to the nearest whole frame: 1 s at 1/60 s gives 60 frames, 0.02 s gives 1.2 and so 1.
    const auto frames = static_cast<long long>(seconds / frameSeconds + 0.5);
    for (long long i = 0; i < frames && !quit_; ++i)
        step(frameSeconds);
}

void Engine::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> queue;
        // A start hook may enable further components, which then queue up in the emptied list; the
        // outer loop goes on until no more arrive.
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;  // destroyed before it started
            // Cleared before the live test: a component disabled in the meantime is skipped now,
            // and refresh can queue it again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->live_) continue;
            c->started_ = true;
            c->start();
        }
        queue.clear();
        if (startQueue_.empty()) startQueue_.swap(queue);  // keep the room
    }
}

// -------------------------------------------------------------- notices

void Engine::notify(Notice notice) {
    using Hook = void (Component::*)();
    // In the order of the enum.
    static constexpr Hook hooks[] = {&Component::focusLost,     &Component::focusRegained,
                                     &Component::paused,        &Component::resumed,
                                     &Component::quitRequested, &Component::sceneUnloading};
    // Adding a notice before SceneUnloading without its hook fails to compile. This checks the
    // count, not the order.
    static_assert(std::size(hooks) == size_t(Notice::SceneUnloading) + 1);
    const Hook hook = hooks[static_cast<size_t>(notice)];
    // Destruction empties a slot without moving the others (compaction waits
    // for the end of a frame), so the walk by index stays valid.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->live_) (c->*hook)();
}

void Engine::requestQuit() {
    if (quit_) return;
    // Set before the notice, so a hook that asks to quit again returns at once instead of
    // recursing.
    quit_ = true;
    notify(Notice::QuitRequested);
}

// ------------------------------------------------------------ lifecycle

void Engine::registerComponent(Component& c) {
    c.slot_ = components_.size();
    components_.push_back(&c);
    for (size_t p = 0; p < kFramePhases; ++p) {
        if (!(c.framePhases_ & (1u << p))) continue;
        c.phaseSlot_[p] = phases_[p].size();
        phases_[p].push_back(&c);
    }
}

void Engine::unlist(Component& c) {
    auto clear = [this](std::vector<Component*>& list, size_t slot, Component* who) {
        // The pointer is compared as well as the index: for a phase the component is not listed
        // in, phaseSlot_ is still 0, which is some other component's place. It also makes a second
        // call harmless.
        if (slot < list.size() && list[slot] == who) {
            list[slot] = nullptr;
            componentsDirty_ = true;
        }
    };
    clear(components_, c.slot_, &c);
    for (size_t p = 0; p < kFramePhases; ++p)
        clear(phases_[p], c.phaseSlot_[p], &c);
}

void Engine::refresh(Component& c) {
    if (constructing_ > 0) {
        // Hooks must not see a half-built tree, so construct replays these later. A component may
        // be held more than once; the repeats find its state unchanged and return.
        heldBack_.push_back(c.ref());
        return;
    }
    GameObject& o = c.object();
    if (o.activeInTree_ && !c.awoken_ && !c.destroyed_) {
        // Set before the call, so a refresh triggered from inside awake does not call it a second
        // time.
        c.awoken_ = true;
        c.awake();
    }
    // Worked out after awake, which may itself have disabled the component or hidden its object.
    const bool want = c.enabled_ && o.activeInTree_ && c.awoken_ && !c.destroyed_;
    if (want == c.live_) return;
    // Stored before the hooks run, so one that toggles the component again is compared with the
    // new state and not the old.
    c.live_ = want;
    if (want) {
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(c.ref());
        }
        c.onEnable();
    } else {
        scheduler_.cancelAll(&c);
        stopRoutines(c);
        c.onDisable();
    }
}

void Engine::refreshTree(GameObject& root) {
    // An object's own components come before its children's, so a parent's hooks run first.
    GameObject::forEachOfCopy(root.components_, [this](Component& c) { refresh(c); });
    GameObject::forEachOfCopy(root.children_, [this](GameObject& ch) { refreshTree(ch); });
}

void Engine::construct(const std::function<void()>& fn) {
    // A count and not a flag: an instantiate inside a scene build leaves its components held until
    // the outermost build ends.
    ++constructing_;
    try {
        fn();
    } catch (...) {
        // What was held so far stays in heldBack_ and is refreshed when a later build completes.
        --constructing_;
        throw;
    }
    if (--constructing_ > 0) return;
    std::vector<Ref<Component>> held;
    // Taken out first, because the hooks run below may start a new build that fills heldBack_
    // again.
    held.swap(heldBack_);
    for (auto& r : held)
        if (Component* c = r.get()) refresh(*c);
    // Keep the room for the next build (a template per prop of a level).
    held.clear();
    if (heldBack_.empty()) heldBack_.swap(held);
}

// -------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto obj = makePooled<GameObject>(*this, std::move(name));
    // Taken before the move below empties obj; from then on the child or root list owns the
    // object.
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        // Inherited at once, so refresh leaves components under a hidden parent asleep.
        obj->activeInTree_ = parent->activeInTree_;
        if (parent->children_.empty()) parent->children_.reserve(2);  // parts come in twos
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

GameObject& Engine::instantiate(const Template& t, GameObject* parent, const Pose& local) {
    GameObject* root = nullptr;
    construct([&] {
        root = &createObject(t.name, parent);
        // Set before the build, so both the builder and the hooks held back until afterwards find
        // the root in place.
        root->setLocalPose(local);
        if (t.build) t.build(*root);
    });
    return *root;
}

void Engine::adoptRoot(std::shared_ptr<GameObject> object) {
    roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> Engine::releaseRoot(GameObject& object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return nullptr;
    // This copy keeps the object alive past the erase, until the caller drops it. A null result
    // means the object was not a root.
    auto out = *it;
    roots_.erase(it);
    return out;
}

void Engine::markDoomed(GameObject& o, std::vector<GameObject*>* all) {
    o.doomed_ = true;
    if (all) all->push_back(&o);
    for (auto& ch : o.children_)
        markDoomed(*ch, all);
}

void Engine::destroy(GameObject& object) {
    if (object.doomed_) return;
    markDoomed(object, nullptr);
    // Only the top of the tree is queued. Its descendants are already marked, so destroying one of
    // them later in the frame does nothing.
    doomed_.push_back(object.ref());
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    // Makes refresh see the component as unwanted. onDestroy and the removal from its object wait
    // for flushDestroyed.
    component.destroyed_ = true;
    refresh(component);  // stops its updates, calls and routines now
    doomedComponents_.push_back(component.ref());
}

void Engine::destroyTree(GameObject& object) {
    // onDisable for the whole subtree, then onDestroy, then the systems.
    std::vector<GameObject*> all;
    markDoomed(object, &all);
    size_t count = 0;
    for (GameObject* o : all)
        count += o->components_.size();
    // Owning copies, so a hook that changes an object's component list cannot free a component
    // these loops have yet to visit.
    std::vector<std::shared_ptr<Component>> comps;
    comps.reserve(count);
    for (GameObject* o : all)
        for (auto& c : o->components_)
            comps.push_back(c);
    for (auto& c : comps) {
        // Marked before its onDisable, so enabling it again from a hook cannot revive it through
        // refresh.
        c->destroyed_ = true;
        if (c->live_) {
            c->live_ = false;
            scheduler_.cancelAll(c.get());
            stopRoutines(*c);
            c->onDisable();
        }
    }
    for (auto& c : comps) {
        c->onDestroy();
        // Repeated because hooks run since the first pass may have scheduled new calls, whose
        // owner is about to go.
        scheduler_.cancelAll(c.get());
        stopRoutines(*c);
        unlist(*c);
    }
    for (GameObject* o : all) {
        // Systems are told after the whole subtree has had onDestroy, as those hooks may still use
        // them.
        o->gone_ = true;
        for (auto& [type, s] : systems_)
            s->objectDestroyed(*o);
    }
}

void Engine::unlinkChild(GameObject& object) {
    auto& sib = object.parent_->children_;
    // This may drop the last owner in the tree, so the caller must hold the object itself; the
    // write to parent_ below depends on it.
    std::erase_if(sib, [&](auto& p) { return p.get() == &object; });
    object.parent_ = nullptr;
}

void Engine::destroyNow(GameObject& object) {
    // Holds the object until the function returns, as unlinkChild requires.
    auto keep = object.shared_from_this();
    destroyTree(object);
    if (object.parent_)
        unlinkChild(object);
    else
        releaseRoot(object);
}

void Engine::destroyAll(const std::vector<std::shared_ptr<GameObject>>& objects) {
    // As destroyNow one by one, but the roots leave the root list in one pass
    // at the end (a level's worth of props would otherwise search and shift
    // the list once each). Until then they read destroyed().
    bool roots = false;
    for (const auto& o : objects) {
        // Gone with a tree destroyed before it: its hooks ran; only a root
        // still has to leave the list.
        if (o->gone_) {
            if (!o->parent_) roots = o->leavingRoots_ = true;
            continue;
        }
        destroyTree(*o);
        if (o->parent_)
            unlinkChild(*o);
        else
            roots = o->leavingRoots_ = true;
    }
    if (roots) std::erase_if(roots_, [](const auto& p) { return p->leavingRoots_; });
}

void Engine::flushDestroyed() {
    // onDisable and onDestroy may destroy more, which lands in the swapped-out lists and is
    // handled in another round.
    while (!doomed_.empty() || !doomedComponents_.empty()) {
        std::vector<Ref<GameObject>> objs;
        objs.swap(doomed_);
        std::vector<std::shared_ptr<GameObject>> gone;
        gone.reserve(objs.size());
        for (auto& r : objs)
            if (GameObject* o = r.get()) gone.push_back(o->shared_from_this());
        destroyAll(gone);
        // Let go before the components are handled: a ref to one freed along with its object then
        // yields nothing, and its onDestroy is not run twice.
        gone.clear();
        std::vector<Ref<Component>> comps;
        comps.swap(doomedComponents_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            c->onDestroy();
            // Unlisted while its object still owns it, since the erase below may free it and the
            // lists hold plain pointers.
            unlist(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
    }
}

void Engine::compactComponents() {
    if (!componentsDirty_) return;
    // Order is kept but entries shift down, so slots are renumbered: with slot 1 empty, the
    // component at 2 moves to 1. This must not run during a walk by index.
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->slot_ = i;
    for (size_t p = 0; p < kFramePhases; ++p) {
        auto& list = phases_[p];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->phaseSlot_[p] = i;
    }
    componentsDirty_ = false;
}

void Engine::keepAcrossScenes(GameObject& object) {
    // applyScene tests survives_ on roots alone, so a kept object has to be one.
    if (object.parent_) object.setParent(nullptr);
    object.survives_ = true;
}

namespace {
GameObject* findActive(GameObject& o, std::string_view name) {
    // Nothing below a hidden object is active in the tree, so the whole branch is skipped.
    if (!o.activeInTree()) return nullptr;
    if (o.name() == name && !o.destroyed()) return &o;
    for (auto& ch : o.children())
        if (GameObject* f = findActive(*ch, name)) return f;
    return nullptr;
}

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& ch : o.children())
        visit(*ch, fn);
}
}  // namespace

GameObject* Engine::find(std::string_view name) const {
    for (auto& r : roots_)
        if (GameObject* f = findActive(*r, name)) return f;
    return nullptr;
}

GameObject* Engine::findAny(std::string_view name) const {
    for (auto& r : roots_) {
        // There is no test for being active here: a hidden root matches, though find would pass it
        // by.
        if (r->name_ == name && !r->doomed_) return r.get();
        if (GameObject* f = r->findDescendant(name); f && !f->doomed_) return f;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInTree_ && !o.doomed_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // A copy, so fn may add or destroy roots. It keeps the old ones alive during the walk, and new
    // ones are not visited.
    auto roots = roots_;
    for (auto& r : roots)
        visit(*r, fn);
}

// ------------------------------------------------------------- routines

void Engine::startRoutine(Component& owner, Routine routine) {
    if (!owner.live_ || routine.done()) return;
    routine.resume();
    // If the routine disabled its owner while running, stopRoutines could not find it, as it was
    // not yet listed; it is dropped here instead.
    if (routine.done() || !owner.live_) return;
    RoutineEntry e{&owner, std::move(routine)};
    prime(e);
    routines_.push_back(std::move(e));
}

void Engine::prime(RoutineEntry& e) {
    RoutineWait& w = e.routine.wait();
    // Keeps the routine from resuming again in the frame in which it began this wait.
    e.frame = clock_.frameCount();
    switch (w.kind) {
        case RoutineWait::Kind::GameSeconds:
            // At game time 2.0 a wait of 0.5 is due at 2.5, measured from the frame's time and not
            // from the previous deadline.
            e.deadline = clock_.time() + w.seconds;
            break;
        case RoutineWait::Kind::RealSeconds:
            e.deadline = clock_.realTime() + w.seconds;
            break;
        default:
            e.deadline = 0;
            break;
    }
}

void Engine::stopRoutines(const Component& owner) {
    // Frames are destroyed in the sweep: the routine may be the one running.
    for (auto& e : routines_)
        if (e.owner == &owner) e.owner = nullptr;
}

void Engine::resumeRoutines() {
    // Routines started by a resumed one are appended beyond this count and left for the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines_[i];
        // Even a wait of zero lasts a frame: a routine that began waiting in frame 7 resumes in
        // frame 8 at the earliest.
        if (!e.owner || clock_.frameCount() <= e.frame) continue;
        const RoutineWait& w = e.routine.wait();
        bool due = true;
        switch (w.kind) {
            case RoutineWait::Kind::GameSeconds:
                due = clock_.time() + Clock::kEpsilon >= e.deadline;
                break;
            case RoutineWait::Kind::RealSeconds:
                due = clock_.realTime() + Clock::kEpsilon >= e.deadline;
                break;
            case RoutineWait::Kind::Until:
                // A wait without a condition counts as due.
                due = !w.until || w.until();
                break;
            default:
                break;
        }
        if (!due) continue;
        // The routine may start others and so move the entries, which is why e and w are not used
        // after this and the entry is looked up again.
        routines_[i].routine.resume();
        RoutineEntry& after = routines_[i];
        if (after.routine.done())
            after.owner = nullptr;
        else if (after.owner)
            prime(after);
    }
    // With the loop over, the frames of finished and stopped routines can be destroyed.
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.owner == nullptr; });
}

// --------------------------------------------------------------- scenes

void Engine::setBuildList(std::vector<SceneEntry> scenes) {
    scenes_ = std::move(scenes);
}

int Engine::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::loadScene(std::string_view name) {
    // Tested at the request because flushSceneLoad uses the index as it comes; the build list must
    // still hold the scene by then.
    if (sceneIndex(name) < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not in the build list");
        return;
    }
    // A later request in the same frame replaces this one.
    pendingScene_ = name;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Log::error("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingScene_ = scenes_[buildIndex].name;
}

void Engine::loadSceneNow(std::string_view name) {
    const int i = sceneIndex(name);
    if (i < 0) {
        Log::error("Scene \"" + std::string(name) + "\" is not in the build list");
        return;
    }
    // Drops a request still waiting, which would otherwise replace this scene at the end of the
    // frame.
    pendingScene_.clear();
    applyScene(scenes_[i]);
}

void Engine::flushSceneLoad() {
    if (pendingScene_.empty()) return;
    const int i = sceneIndex(pendingScene_);
    // Cleared first, so a loadScene made by a hook or builder during the switch is kept for the
    // end of the next frame.
    pendingScene_.clear();
    applyScene(scenes_[i]);
    // A builder's own destroy() calls land in this frame.
    flushDestroyed();
}

void Engine::applyScene(const SceneEntry& scene) {
    if (!activeScene_.empty()) notify(Notice::SceneUnloading);
    // Collected before anything is destroyed, since the hooks that destruction runs may change the
    // root list.
    std::vector<std::shared_ptr<GameObject>> leaving;
    leaving.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->survives_) leaving.push_back(r);
    destroyAll(leaving);
    leaving.clear();  // the old scene is freed before the new one is built
    activeScene_ = scene.name;
    // Built as one unit, so awake and onEnable run once the whole scene exists. start hooks wait
    // for the next runStarts.
    construct([&] {
        if (scene.build) scene.build(*this);
    });
    for (auto& [type, s] : systems_)
        s->sceneLoaded();
}

}  // namespace platform
