// The engine: owns the scene tree, the clock, delayed calls, routines, the
// build list of scenes and the systems, and steps one frame at a time. The
// headless loop is a caller stepping it; the window loop does the same with
// real time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Pose.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"

namespace platform {

class PrefStore;
class Device;

// One entry of the build list: a name and the function that builds it.
struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;
};

class Engine {
public:
    Engine(PrefStore& prefs, Device& device);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    PrefStore& prefs() { return *prefs_; }
    Device& device() { return *device_; }

    // ---- Frame ----
    // One frame of `realSeconds`: fixed steps as scaled time needs, updates,
    // delayed calls, routines, late updates, systems, then deferred
    // destruction and scene loads.
    void step(double realSeconds);
    // Steps frames of `frameSeconds` until `gameSeconds` of frames have run
    // (whole frames; at time scale 0 it counts frames' real time).
    void run(double seconds, double frameSeconds = 1.0 / 60.0);

    // ---- Objects ----
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds the template's tree under a new root; lifecycle starts once the
    // whole tree exists.
    GameObject& instantiate(const Template& t, GameObject* parent = nullptr,
                            const Pose& local = Pose{});
    // Deferred to the end of the frame. The object reads destroyed() at once.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // At once (authoring tools, scene teardown). Not from inside a hook of
    // the object being destroyed.
    void destroyNow(GameObject& object);
    void keepAcrossScenes(GameObject& object);

    // First active object with that name (depth-first, scene order).
    GameObject* find(std::string_view name) const;
    // Active or not.
    GameObject* findAny(std::string_view name) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // Visits every object of the tree, depth-first, active or not.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // Runs `fn` with lifecycle notifications held back until it returns, so a
    // tree built piece by piece wakes up as a whole (scene builders, templates).
    void construct(const std::function<void()>& fn);

    // ---- Scenes ----
    void setBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& buildList() const { return scenes_; }
    int sceneIndex(std::string_view name) const;
    // Replaces the scene at the end of the frame. Unknown names are logged
    // errors and change nothing.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Loads at once (start-up, tests).
    void loadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    int activeSceneIndex() const { return sceneIndex(activeScene_); }

    // ---- Systems ----
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& [type, s] : systems_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }

    // ---- Notices ----
    // What the engine tells every component; each names the Component hook
    // it calls.
    enum class Notice { FocusLost, FocusRegained, Paused, Resumed, QuitRequested, SceneUnloading };
    // Calls the notice's hook on every live component, in the order they were
    // added. A hook may create, hide or destroy objects: components added
    // during the walk are not told, ones gone before their turn are skipped.
    void notify(Notice notice);

    // ---- Quit ----
    // The first request tells every component (Notice::QuitRequested).
    void requestQuit();
    bool quitRequested() const { return quit_; }

    // ---- Used by objects and components ----
    Scheduler& scheduler() { return scheduler_; }
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    size_t routineCount() const { return routines_.size(); }
    void refresh(Component& c);
    void refreshTree(GameObject& root);
    void adoptRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> releaseRoot(GameObject& object);
    uint64_t nextObjectId() { return nextObjectId_++; }
    void registerComponent(Component& c);

private:
    struct RoutineEntry {
        Component* owner;
        Routine routine;
        double deadline = 0;
        uint64_t frame = 0;
    };
    void runStarts();
    void resumeRoutines();
    void prime(RoutineEntry& e);
    void flushDestroyed();
    void flushSceneLoad();
    void applyScene(const SceneEntry& scene);
    void destroyTree(GameObject& object);
    // Each tree in turn, as destroyNow; the roots leave the root list in one
    // pass.
    void destroyAll(const std::vector<std::shared_ptr<GameObject>>& objects);
    void unlinkChild(GameObject& object);
    // Marks the subtree so destroyed() reads true at once everywhere in it;
    // collects it (depth-first) into `all` when given.
    static void markDoomed(GameObject& object, std::vector<GameObject*>* all);
    // Takes a component out of every list the frame walks, keeping the
    // others' places (compaction waits for the end of the frame).
    void unlist(Component& c);
    void compactComponents();
    template <class Fn>
    void forLive(FramePhase phase, Fn&& fn);

    PrefStore* prefs_;
    Device* device_;
    Clock clock_;
    Scheduler scheduler_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    // Every component in the order it was added (notices), and per frame
    // phase the ones whose class has work in it, in the same order.
    std::vector<Component*> components_;
    std::vector<Component*> phases_[kFramePhases];
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<RoutineEntry> routines_;
    std::vector<Ref<GameObject>> doomed_;
    std::vector<Ref<Component>> doomedComponents_;
    int constructing_ = 0;
    std::vector<Ref<Component>> heldBack_;
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    uint64_t nextObjectId_ = 1;
    bool quit_ = false;
};

}  // namespace platform
