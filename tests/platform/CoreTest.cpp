/*
 * Checks the engine core: timed calls and routines, component lifecycle, destruction, scenes,
 * transforms, fixed steps and the frame walk. Most tests build objects in a fresh TestEngine,
 * change something, run whole frames of 1/60 s and then compare. Order is checked through Probe,
 * whose entries from several components land in one journal that is compared as a whole. Many
 * tests look both before and after a frame, because destroy and loadScene wait for the frame's end
 * while destroyNow and loadSceneNow act at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/PersistentInstance.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Records its lifecycle into a shared journal.
struct Probe : Component {
    std::vector<std::string>* journal;
    std::string id;
    Probe(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    // Entries read like "a.awake", so one list shows both which component was called and in what
    // order.
    void log(const char* what) { journal->push_back(id + "." + what); }
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
};

// Counts waits that ran to their end. A routine stopped while waiting never reaches the increment,
// so fired stays as it was.
struct Counter : Component {
    int fired = 0;
    std::vector<double> times;
    Routine waitGame(double s) {
        co_await waitSeconds(s);
        ++fired;
    }
    // Waits on real time, which goes on while the time scale is 0; waitGame stands still then.
    Routine waitReal(double s) {
        co_await waitRealSeconds(s);
        ++fired;
    }
};

}  // namespace

TEST(Core, DelayedCallFiresOnceAtItsTime) {
    TestEngine t;
    auto& c = t.engine.createObject("o").addComponent<Counter>();
    c.invoke("Close", 0.5, [&] { c.times.push_back(t.engine.clock().time()); });
    EXPECT_TRUE(c.isInvoking("Close"));
    EXPECT_FALSE(c.isInvoking("Other"));
    // 0.5 s is 30 frames: nothing after 29, the call on the next one. The 120 frames at the end
    // show that it does not repeat.
    t.frames(29);
    EXPECT_TRUE(c.times.empty());
    t.frames(1);
    ASSERT_EQ(c.times.size(), 1u);
    EXPECT_NEAR(c.times[0], 0.5, 1e-6);
    EXPECT_FALSE(c.isInvoking("Close"));
    t.frames(120);
    EXPECT_EQ(c.times.size(), 1u);
}

TEST(Core, CancelStopsOnlyTheNamedCall) {
    TestEngine t;
    auto& c = t.engine.createObject("o").addComponent<Counter>();
    int a = 0, b = 0;
    // Both calls are due at the same moment, so only the name can tell them apart.
    c.invoke("A", 0.1, [&] { ++a; });
    c.invoke("B", 0.1, [&] { ++b; });
    c.cancelInvoke("A");
    EXPECT_FALSE(c.isInvoking("A"));
    EXPECT_TRUE(c.isInvoking("B"));
    t.frames(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(Core, RepeatingCallFiresAtHalfSecondThenEveryFifth) {
    TestEngine t;
    auto& c = t.engine.createObject("o").addComponent<Counter>();
    c.invokeRepeating("Tick", 0.5, 0.2, [&] { c.times.push_back(t.engine.clock().time()); });
    // 72 frames. The next call would come at 1.3 s, so the count of 4 does not hang on a rounding
    // at the edge.
    t.frames(6 * 60 / 5);           // 1.2 s
    ASSERT_EQ(c.times.size(), 4u);  // 0.5, 0.7, 0.9, 1.1
    // Each time is held against the planned 0.5 + 0.2 * i and not against the call before it, so
    // small delays that add up would be noticed. One frame of lateness is allowed.
    for (size_t i = 0; i < c.times.size(); ++i)
        EXPECT_NEAR(c.times[i], 0.5 + 0.2 * i, 1.0 / 60 + 1e-6) << i;
    EXPECT_TRUE(c.isInvoking("Tick"));
    c.cancelInvoke("Tick");
    t.frames(60);
    EXPECT_EQ(c.times.size(), 4u);
}

TEST(Core, GameWaitsStopAtTimeScaleZeroRealWaitsRun) {
    TestEngine t;
    auto& game = t.engine.createObject("g").addComponent<Counter>();
    auto& real = t.engine.createObject("r").addComponent<Counter>();
    game.startRoutine(game.waitGame(1.0));
    real.startRoutine(real.waitReal(1.0));
    int delayed = 0;
    game.invoke("Later", 1.0, [&] { ++delayed; });
    t.engine.clock().setTimeScale(0);
    // Two real seconds with game time stopped: enough for the real wait of 1 s, while the game
    // wait and the delayed call do not move.
    t.frames(120);
    EXPECT_EQ(game.fired, 0);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(real.fired, 1);
    t.engine.clock().setTimeScale(1);
    // Nothing of the game second has passed yet, so it takes the full 60 frames, with one to
    // spare.
    t.frames(61);
    EXPECT_EQ(game.fired, 1);
    EXPECT_EQ(delayed, 1);
}

TEST(Core, RoutinesAndCallsEndWithTheirComponent) {
    // Each way of stopping a component ends its routine and its delayed call.
    const std::vector<std::function<void(TestEngine&, GameObject&, Counter&)>> stops = {
        [](TestEngine&, GameObject& o, Counter&) { o.setActive(false); },
        [](TestEngine&, GameObject&, Counter& c) { c.setEnabled(false); },
        [](TestEngine& t, GameObject& o, Counter&) { t.engine.destroy(o); },
        [](TestEngine&, GameObject& o, Counter&) { o.parent()->setActive(false); },
    };
    for (size_t i = 0; i < stops.size(); ++i) {
        TestEngine t;
        auto& parent = t.engine.createObject("p");
        auto& o = t.engine.createObject("o", &parent);
        auto& c = o.addComponent<Counter>();
        // Counted outside the component, because after the destroying case c may no longer be
        // read.
        auto fired = std::make_shared<int>(0);
        c.startRoutine(c.waitGame(0.5));
        c.invoke("Late", 0.5, [fired] { ++*fired; });
        // 10 of the 30 frames, so the routine and the call are both still pending when the stop
        // comes.
        t.frames(10);
        stops[i](t, o, c);
        t.frames(1);
        // The routine has to be gone from the engine, not just asleep, or it could go on later.
        EXPECT_EQ(t.engine.routineCount(), 0u) << i;
        // After destruction c points to nothing, so only the engine is asked; in the other cases
        // the component still exists and can be questioned.
        if (i == 2) {
            EXPECT_EQ(t.engine.find("o"), nullptr);
        } else {
            EXPECT_FALSE(c.isInvoking("Late")) << i;
            EXPECT_EQ(c.fired, 0) << i;
        }
        // Well past the half second, so a call that survived the stop would have fired by now.
        t.frames(60);
        EXPECT_EQ(*fired, 0) << i;
    }
}

TEST(Core, LifecycleOrder) {
    std::vector<std::string> j;  // outlives the engine, whose teardown writes to it
    TestEngine t;
    GameObject* a = nullptr;
    t.engine.construct([&] {
        a = &t.engine.createObject("a");
        a->addComponent<Probe>(&j, "a");
        t.engine.createObject("b").addComponent<Probe>(&j, "b");
        // Nothing wakes until the whole tree exists.
        EXPECT_TRUE(j.empty());
    });
    // Waking goes object by object, awake and enable together, so b's awake comes after a's
    // enable. An awake hook cannot count on later objects being awake.
    EXPECT_EQ(j, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    j.clear();
    t.frames(1);
    // The frame goes phase by phase instead: every start, then every update, then every late
    // update, each in creation order.
    EXPECT_EQ(j, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late",
                                           "b.late"}));
    j.clear();
    // Hiding and showing call their hooks without another start, which a component gets once in
    // its life.
    a->setActive(false);
    a->setActive(true);
    t.frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a.disable", "a.enable", "a.update", "b.update",
                                           "a.late", "b.late"}));
    j.clear();
    t.engine.destroy(*a);
    EXPECT_TRUE(a->destroyed());
    EXPECT_TRUE(j.empty());  // deferred
    t.frames(1);
    // The object marked for destruction still takes part in the whole frame and is disabled and
    // destroyed after the late updates.
    EXPECT_EQ(j, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late", "a.disable",
                                           "a.destroy"}));
}

TEST(Core, InactiveObjectWakesWhenShown) {
    std::vector<std::string> j;
    TestEngine t;
    auto& o = t.engine.createObject("o");
    o.setActive(false);
    // Added while the object is hidden, so even awake has to wait. Showing the object then brings
    // the whole sequence within one frame.
    o.addComponent<Probe>(&j, "p");
    t.frames(2);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    t.frames(1);
    EXPECT_EQ(j,
              (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update", "p.late"}));
}

TEST(Core, WeakHandleReadsEmptyAfterDestruction) {
    TestEngine t;
    auto& o = t.engine.createObject("o");
    auto& child = t.engine.createObject("child", &o);
    auto& c = child.addComponent<Counter>();
    // Handles to the parent, to its child and to a component of the child: destroying the parent
    // alone must empty all three.
    Ref<GameObject> ro = o.ref(), rc = child.ref();
    Ref<Counter> comp = c.ref<Counter>();
    t.engine.destroy(o);
    EXPECT_TRUE(ro && rc && comp);  // until the end of the frame
    t.frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(comp.get(), nullptr);
}

// Many objects destroyed in one frame (a level's props): each component is
// disabled and destroyed once, whatever the order of parent and child, and
// the roots left keep their order.
TEST(Core, ObjectsDestroyedInOneFrameGoOnceAndRootsKeepOrder) {
    for (bool childFirst : {false, true}) {
        TestEngine t;
        std::vector<std::string> journal;
        auto& keepA = t.engine.createObject("keepA");
        auto& parent = t.engine.createObject("parent");
        auto& child = t.engine.createObject("child", &parent);
        auto& keepB = t.engine.createObject("keepB");
        auto& lone = t.engine.createObject("lone");
        parent.addComponent<Probe>(&journal, "p");
        child.addComponent<Probe>(&journal, "c");
        lone.addComponent<Probe>(&journal, "l");
        t.frames(1);
        journal.clear();
        // With childFirst the child is marked before its parent, and it is marked again after it
        // in both rounds, so repeated requests and both orders are covered.
        if (childFirst) t.engine.destroy(child);
        t.engine.destroy(parent);
        t.engine.destroy(child);
        t.engine.destroy(lone);
        t.frames(1);
        const auto count = [&](const std::string& e) {
            return std::count(journal.begin(), journal.end(), e);
        };
        for (const char* e : {"p.disable", "p.destroy", "c.disable", "c.destroy", "l.destroy"})
            EXPECT_EQ(count(e), 1) << e << (childFirst ? " (child first)" : "");
        // The removed roots lie between the two kept ones and after them, so closing the gaps must
        // not swap keepA and keepB.
        ASSERT_EQ(t.engine.roots().size(), 2u);
        EXPECT_EQ(t.engine.roots()[0].get(), &keepA);
        EXPECT_EQ(t.engine.roots()[1].get(), &keepB);
        EXPECT_EQ(t.engine.findAny("child"), nullptr);
    }
}

TEST(Core, SceneLoadReplacesObjectsAtEndOfFrameAndKeepsSurvivors) {
    TestEngine t;
    t.engine.setBuildList({
        {"splash", [](Engine& e) { e.createObject("logo"); }},
        {"MainMenu", [](Engine& e) { e.createObject("menu"); }},
    });
    t.engine.loadSceneNow("splash");
    auto& keeper = t.engine.createObject("music");
    // Without this the object would go with the splash scene in which it was made.
    t.engine.keepAcrossScenes(keeper);
    EXPECT_EQ(t.engine.sceneIndex("MainMenu"), 1);
    // Scenes can be loaded by their position in the build list. The request is only noted here;
    // the old scene stays active until the frame ends.
    t.engine.loadScene(1);
    EXPECT_NE(t.engine.find("logo"), nullptr);  // still this frame
    EXPECT_EQ(t.engine.activeScene(), "splash");
    t.frames(1);
    EXPECT_EQ(t.engine.activeScene(), "MainMenu");
    EXPECT_EQ(t.engine.find("logo"), nullptr);
    EXPECT_NE(t.engine.find("menu"), nullptr);
    EXPECT_NE(t.engine.find("music"), nullptr);
}

// Scene teardown and the engine's end go root by root (scene order, and the
// last root first at the end), each component once, also when a hook takes
// another root with it.
TEST(Core, TeardownGoesRootByRootEachOnce) {
    struct Taker : Probe {
        using Probe::Probe;
        GameObject* other = nullptr;
        // The base hook runs first, so "a.destroy" is written before the entries of the root that
        // it takes along. A struct inside a function cannot use the function's locals, so the
        // other root comes in through a field.
        void onDestroy() override {
            Probe::onDestroy();
            if (other) object().engine().destroyNow(*other);
        }
    };
    std::vector<std::string> journal;
    {
        TestEngine t;
        t.engine.setBuildList({{"level",
                                [&](Engine& e) {
                                    // a is made first, to be the first root torn down, but gets
                                    // its component last, because c has to exist before it can be
                                    // looked up.
                                    auto& a = e.createObject("a");
                                    e.createObject("b").addComponent<Probe>(&journal, "b");
                                    e.createObject("c").addComponent<Probe>(&journal, "c");
                                    a.addComponent<Taker>(&journal, "a").other = e.findAny("c");
                                }},
                               {"empty", nullptr}});
        t.engine.loadSceneNow("level");
        auto& keeper = t.engine.createObject("keeper");
        keeper.addComponent<Probe>(&journal, "k");
        t.engine.keepAcrossScenes(keeper);
        t.frames(1);
        journal.clear();
        t.engine.loadSceneNow("empty");
        // a takes c with it, so c's entries come before b's, and c is not visited again when its
        // own turn would come. The keeper leaves no entry.
        EXPECT_EQ(journal, (std::vector<std::string>{"a.disable", "a.destroy", "c.disable",
                                                     "c.destroy", "b.disable", "b.destroy"}));
        ASSERT_EQ(t.engine.roots().size(), 1u);
        EXPECT_EQ(t.engine.roots()[0].get(), &keeper);
        // Added after the keeper, so the roots are keeper, x, y, and the end of the engine walks
        // them backwards: y, x, k.
        t.engine.createObject("x").addComponent<Probe>(&journal, "x");
        t.engine.createObject("y").addComponent<Probe>(&journal, "y");
        t.frames(1);
        // Cleared right before the block closes, so what follows in the journal comes from the
        // engine's destruction alone. The journal is declared outside the block for that reason.
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"y.disable", "y.destroy", "x.disable", "x.destroy",
                                                 "k.disable", "k.destroy"}));
}

// A scene built again after its teardown takes its objects, components and
// their lists from what the teardown gave back: the pool does not grow.
TEST(Core, RebuiltSceneReusesTheBlocksOfTheOneTornDown) {
    if (!BlockPool::pooled()) GTEST_SKIP() << "plain allocations under the sanitizer";
    std::vector<std::string> journal;
    TestEngine t;
    t.engine.setBuildList({{"level", [&](Engine& e) {
                                for (int i = 0; i < 500; ++i) {
                                    auto& o = e.createObject("prop");
                                    e.createObject("part", &o).addComponent<Probe>(&journal, "p");
                                    o.addComponent<Counter>();
                                }
                            }}});
    t.engine.loadSceneNow("level");
    t.frames(1);
    // Measured after one full build and a frame, so that the lists which grow during the first
    // frame are already counted.
    const size_t held = BlockPool::heldBytes();
    for (int round = 0; round < 3; ++round) {
        // The figure can stay level only if the old scene's blocks are back in the pool before the
        // new scene asks for its own.
        t.engine.loadSceneNow("level");
        t.frames(1);
        EXPECT_EQ(BlockPool::heldBytes(), held) << round;
    }
    // Only the props are roots; each of the 500 parts hangs under its prop.
    EXPECT_EQ(t.engine.roots().size(), 500u);
}

TEST(Core, UnknownSceneIsAnErrorAndChangesNothing) {
    TestEngine t;
    t.engine.setBuildList({{"splash", [](Engine& e) { e.createObject("logo"); }}});
    t.engine.loadSceneNow("splash");
    // One request by an unknown name and one by an index outside the one-entry list. Both must
    // leave the current scene standing.
    t.engine.loadScene("Nowhere");
    t.engine.loadScene(7);
    t.frames(1);
    EXPECT_EQ(t.engine.activeScene(), "splash");
    EXPECT_NE(t.engine.find("logo"), nullptr);
}

namespace {
// Claims the single place for its type as soon as it wakes; a later copy finds the place taken and
// is removed.
struct Jukebox : Component {
    bool kept = false;
    void awake() override { kept = PersistentInstance<Jukebox>::claim(*this); }
};
}  // namespace

TEST(Core, SecondPersistentCopyDestroysItself) {
    TestEngine t;
    t.engine.setBuildList(
        {{"a", [](Engine& e) { e.createObject("box").addComponent<Jukebox>(); }},
         {"b", [](Engine& e) { e.createObject("box").addComponent<Jukebox>(); }}});
    t.engine.loadSceneNow("a");
    Jukebox* first = PersistentInstance<Jukebox>::instance();
    ASSERT_NE(first, nullptr);
    t.engine.loadScene("b");
    // The first frame ends with scene b being built, where the second box wakes; the next one
    // completes its removal.
    t.frames(2);
    EXPECT_EQ(PersistentInstance<Jukebox>::instance(), first);
    int boxes = 0;
    // Counts all boxes by name, since the instance pointer alone would not reveal a copy left
    // behind.
    t.engine.forEachObject([&](GameObject& o) { boxes += o.name() == "box"; });
    EXPECT_EQ(boxes, 1);
}

TEST(Core, WorldPoseFollowsParentAndReparentKeepsWorldPose) {
    TestEngine t;
    auto& lift = t.engine.createObject("lift");
    auto& car = t.engine.createObject("car");
    lift.setLocalPosition({0, 5, 0});
    // The quarter turn makes the car's local position differ from the plain offset to the lift, so
    // a conversion that ignored rotation would fail the check below.
    lift.setLocalRotation(eulerDegrees(0, 90, 0));
    car.setLocalPosition({1, 5, 0});
    car.setParent(&lift);
    EXPECT_NEAR(glm::distance(car.position(), glm::vec3(1, 5, 0)), 0, 1e-5);
    lift.setLocalPosition({0, 8, 0});
    // The lift rose by 3 and carried the car from 5 to 8; letting go afterwards must leave the car
    // at 8.
    EXPECT_NEAR(glm::distance(car.position(), glm::vec3(1, 8, 0)), 0, 1e-5);
    car.setParent(nullptr);
    EXPECT_NEAR(glm::distance(car.position(), glm::vec3(1, 8, 0)), 0, 1e-5);
    // A cycle is refused.
    car.setParent(&lift);
    lift.setParent(&car);
    EXPECT_EQ(lift.parent(), nullptr);
}

TEST(Core, EulerRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-45, 170, 5), glm::vec3(0, -90, 0)}) {
        glm::vec3 back = toEulerDegrees(eulerDegrees(e));
        EXPECT_NEAR(glm::distance(eulerDegrees(back) * glm::vec3(0, 0, 1),
                                  eulerDegrees(e) * glm::vec3(0, 0, 1)),
                    0, 1e-4);
        // Stricter than the direction check: several sets of angles can describe one rotation, and
        // here the same numbers must come back, also for a y of 170.
        EXPECT_NEAR(glm::distance(back, e), 0, 1e-3);
    }
}

TEST(Core, FixedStepRunsFiftyTimesPerGameSecond) {
    TestEngine t;
    struct Fixed : Component {
        int steps = 0;
        void fixedStep() override { ++steps; }
    };
    auto& f = t.engine.createObject("f").addComponent<Fixed>();
    t.frames(60);
    // 60 frames make one second of game time, and a fixed step is 1/50 s. Some frames therefore
    // take no step at all.
    EXPECT_EQ(f.steps, 50);
    t.engine.clock().setTimeScale(0);
    t.frames(60);
    EXPECT_EQ(f.steps, 50);
    // Frames are counted even while game time stands still.
    EXPECT_EQ(t.engine.clock().frameCount(), 120u);
}

// However fast game time runs, a frame takes a bounded number of fixed steps
// and the time it could not step is dropped; scales that are not finite or
// are negative are refused.
TEST(Core, FixedStepsPerFrameAreCappedAndBadTimeScalesRefused) {
    TestEngine t;
    struct Fixed : Component {
        int steps = 0;
        void fixedStep() override { ++steps; }
    };
    auto& f = t.engine.createObject("f").addComponent<Fixed>();
    t.frames(1);
    // One frame now covers more than 16,000 s of game time, which would be over 800,000 steps
    // without the cap.
    t.engine.clock().setTimeScale(1e6);
    t.frames(1);
    EXPECT_EQ(f.steps, Clock::kMaxFixedSteps);
    t.engine.clock().setTimeScale(1);
    f.steps = 0;
    // 0.05 s is worth 2.5 steps. More than 3 would mean that time from the capped frame had been
    // saved up.
    t.frames(3);  // no backlog left over: 3 frames of 1/60 s
    EXPECT_LE(f.steps, 3);
    // Not-a-number fails every ordered comparison, so a simple test for negative values would let
    // it through. A refused value leaves the scale at 1.
    for (double bad : {std::nan(""), -1.0, std::numeric_limits<double>::infinity()}) {
        t.engine.clock().setTimeScale(bad);
        EXPECT_EQ(t.engine.clock().timeScale(), 1.0) << bad;
    }
}

namespace {
// Each counts the frame hooks it receives, declared in a way the frame must
// still find: overridden in a base class, overridden privately, or with an
// overload beside it.
struct Hooked : Component {
    int fixed = 0, updates = 0, lates = 0;
};
struct AllHooks : Hooked {
    void fixedStep() override { ++fixed; }
    void update() override { ++updates; }
    void lateUpdate() override { ++lates; }
};
// Declares nothing itself, so a check that looks only at the class's own members would miss its
// hooks.
struct InheritsHooks : AllHooks {};
// Access does not affect a virtual call through the base, but naming these members from outside
// the class would not compile.
struct PrivateHooks : Hooked {
private:
    void fixedStep() override { ++fixed; }
    void update() override { ++updates; }
    void lateUpdate() override { ++lates; }
};
// The second signature makes the bare name update ambiguous, so code that takes the member's
// address by name alone cannot tell which one is meant.
struct OverloadedHooks : Hooked {
    void fixedStep() override { ++fixed; }
    void update() override { ++updates; }
    void update(int) {}
    void lateUpdate() override { ++lates; }
    void lateUpdate(int) {}
};
}  // namespace

TEST(Core, FrameHooksReachEveryClassThatOverridesThem) {
    TestEngine t;
    auto& o = t.engine.createObject("o");
    o.addComponent<Hooked>();
    Hooked* hooked[] = {&o.addComponent<AllHooks>(), &o.addComponent<InheritsHooks>(),
                        &o.addComponent<PrivateHooks>(), &o.addComponent<OverloadedHooks>()};
    t.frames(6);  // 1/10 s: 5 fixed steps
    for (size_t i = 0; i < std::size(hooked); ++i) {
        EXPECT_EQ(hooked[i]->fixed, 5) << i;
        EXPECT_EQ(hooked[i]->updates, 6) << i;
        EXPECT_EQ(hooked[i]->lates, 6) << i;
    }
    // Nothing left over after hooks stop and start again.
    hooked[1]->setEnabled(false);
    // One frame off and one frame on: the switched component reaches 6 + 1 = 7 updates, and its
    // neighbour that stayed on reaches 8. A double entry after enabling would give more.
    t.frames(1);
    hooked[1]->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(hooked[1]->updates, 7);
    EXPECT_EQ(hooked[0]->updates, 8);
}

// Destroyed at once from a hook, a component later in the walk gets no more
// hooks that frame; one added during the walk gets none until it started.
TEST(Core, FrameWalkSkipsComponentsGoneMidFrameAndWaitsForNewOnes) {
    std::vector<std::string> j;
    TestEngine t;
    struct Reaper : Component {
        GameObject* victim = nullptr;
        GameObject* nursery = nullptr;
        std::vector<std::string>* journal = nullptr;
        void update() override {
            // The pointer is cleared as it is used, so each action happens in one frame only and
            // the destroyed object is not touched again.
            if (victim) t->engine.destroyNow(*std::exchange(victim, nullptr));
            if (nursery) std::exchange(nursery, nullptr)->addComponent<Probe>(journal, "new");
        }
        // A struct inside a function cannot use the test's local variables, so the engine arrives
        // through this pointer.
        TestEngine* t = nullptr;
    };
    auto& reaper = t.engine.createObject("r").addComponent<Reaper>();
    auto& b = t.engine.createObject("b");
    b.addComponent<Probe>(&j, "b");
    auto& c = t.engine.createObject("c");
    c.addComponent<Probe>(&j, "c");
    // A frame with nothing to do first, so that b and c have had their start before the walk is
    // disturbed.
    t.frames(1);
    j.clear();
    reaper.t = &t;
    reaper.journal = &j;
    // The reaper was created first and is updated first, so b and c are both still ahead in the
    // walk when it acts.
    reaper.victim = &b;
    reaper.nursery = &c;
    t.frames(1);
    // b is gone before its update. The new probe wakes at once, but has no start, update or late
    // update in this frame.
    EXPECT_EQ(j, (std::vector<std::string>{"b.disable", "b.destroy", "new.awake", "new.enable",
                                           "c.update", "c.late"}));
    j.clear();
    t.frames(1);
    // In the next frame the new probe gets its start before any update, and then takes its place
    // behind c in each phase.
    EXPECT_EQ(
        j, (std::vector<std::string>{"new.start", "c.update", "new.update", "c.late", "new.late"}));
}
