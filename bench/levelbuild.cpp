// Building a level of 300 placement records from scratch, building the next
// level in place over it (pooled scenery reused, role objects made anew), and
// the ratio of the two. Goal: in place costs at most a quarter of fresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>

#include <time.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "content/GameCatalogue.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "play/LevelLoader.h"
#include "world/LevelAssetLoader.h"
#include "world/ModeTable.h"

// Every allocation of the process counted: the game's through operator new,
// Bullet's through its own allocator hook (set by the first benchmark that
// counts).
namespace {
size_t gAllocations = 0;
void* counted(size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedBullet(size_t n) {
    ++gAllocations;
    return std::malloc(n);
}
void countAllocations() {
    static const bool set = (btAlignedAllocSetCustom(countedBullet, std::free), true);
    (void)set;
}
}  // namespace

void* operator new(size_t n) {
    return counted(n);
}
void* operator new[](size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

// The timing thread's CPU time: the machine is shared, and time spent
// waiting for a core is no one's build.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(rep(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
    }
};

using parkline::LevelLoader;
using parkline::ScriptableLevel;
using platform::GameObject;

constexpr int kRecords = 300;

// A level like the designed ones, scaled up: mostly scenery (barriers, cones,
// containers, walls, kerbs, lamp posts), plus its roles (bays, camera anchor,
// a path with points and coins, arrows).
ScriptableLevel makeLevel(unsigned seed, size_t records = kRecords) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coord(-80.0f, 80.0f);
    auto rec = [&](int32_t n) {
        ScriptableLevel::Data d;
        d.name = "prop";
        d.modelNumber = n;
        d.position = {coord(rng), 0, coord(rng)};
        d.rotation = glm::angleAxis(coord(rng) * 0.05f, glm::vec3(0, 1, 0));
        d.scale = glm::vec3(1);
        return d;
    };
    ScriptableLevel l;
    l.models.push_back(rec(55));
    l.models.push_back(rec(84));
    for (int i = 0; i < 12; ++i)
        l.models.push_back(rec(184));
    for (int i = 0; i < 10; ++i)
        l.models.push_back(rec(16));
    for (int i = 0; i < 3; ++i)
        l.models.push_back(rec(42));
    for (int i = 0; i < 4; ++i)
        l.models.push_back(rec(3));
    const int32_t scenery[] = {18, 19, 30, 30, 30, 31, 32, 33, 23, 24, 25, 26, 27, 74};
    std::uniform_int_distribution<size_t> pick(0, std::size(scenery) - 1);
    while (l.models.size() < records)
        l.models.push_back(rec(scenery[pick(rng)]));
    return l;
}

ScriptableLevel movedLevel(const ScriptableLevel& from) {
    ScriptableLevel l = from;
    const ScriptableLevel other = makeLevel(3);
    for (size_t i = 0; i < l.models.size(); ++i) {
        l.models[i].position = other.models[i].position;
        l.models[i].rotation = other.models[i].rotation;
    }
    return l;
}

// The loader's role handling as the scene does it, reduced to what costs:
// path points go under their container.
struct Rig {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};
    LevelLoader loader;
    GameObject* path = nullptr;
    ScriptableLevel a, b = makeLevel(2);
    // The same props as `a`, every one somewhere else.
    ScriptableLevel moved = movedLevel(a);

    explicit Rig(size_t records = kRecords) : a(makeLevel(1, records)) {
        platform::Log::setConsole(false);
    }
    LevelLoader::RoleFn role() {
        return [this](GameObject& o, int32_t n) {
            if (n == 84) path = &o;
            if (n == 184 && path) o.setParent(path);
        };
    }
    void fresh() {
        loader.placeFresh(engine, parkline::GameCatalogue::get(), a, role());
        frame();
    }
    // Where an in-place build's time goes, summed over the builds timed.
    struct Split {
        double recycle = 0, place = 0, physics = 0, endOfFrame = 0;
        int builds = 0;
    } split;
    LevelLoader::Counts inPlace(const ScriptableLevel* next = nullptr) {
        using clock = ThreadClock;
        auto us = [](clock::time_point from, clock::time_point to) {
            return std::chrono::duration<double, std::micro>(to - from).count();
        };
        path = nullptr;
        const auto t0 = clock::now();
        const size_t destroyed = loader.recycle(engine, nullptr);
        const auto t1 = clock::now();
        auto counts =
            loader.placeInPlace(engine, parkline::GameCatalogue::get(), next ? *next : b, role());
        counts.destroyed = destroyed;
        const auto t2 = clock::now();
        platform::PhysicsWorld::of(engine).sync();
        const auto t3 = clock::now();
        engine.step(0.0);  // the previous level's role objects go here
        const auto t4 = clock::now();
        split.recycle += us(t0, t1);
        split.place += us(t1, t2);
        split.physics += us(t2, t3);
        split.endOfFrame += us(t3, t4);
        ++split.builds;
        return counts;
    }
    // What a build costs beyond placing: its colliders brought into the
    // physics world, and the end of the frame (where the previous level's
    // role objects are destroyed). The physics step itself is every frame's
    // cost, not the build's.
    void frame() {
        platform::PhysicsWorld::of(engine).sync();
        engine.step(0.0);
    }
    // The level being played for a moment (five physics steps, untimed by
    // the benchmarks). Bullet leaves part of a build's work to the first
    // steps (new colliders move into its resting tree): returned, in us, as
    // the first two steps less the next two.
    double play() {
        using clock = ThreadClock;
        auto steps = [this](int n) {
            const auto t = clock::now();
            for (int i = 0; i < n; ++i)
                engine.step(platform::Clock::kFixedStep);
            return std::chrono::duration<double, std::micro>(clock::now() - t).count();
        };
        const double first = steps(2), later = steps(2);
        steps(1);
        return std::max(0.0, first - later);
    }
    void clear() {
        for (auto& r : loader.instantiatedProps)
            if (GameObject* o = r.get()) engine.destroyNow(*o);
        loader = LevelLoader{};
        path = nullptr;
        frame();
    }
};

void BM_LevelBuildFresh(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.fresh();
        state.PauseTiming();
        rig.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LevelBuildFresh)->Unit(benchmark::kMicrosecond);

// The shipped level with the most placement records, as the game reads it.
ScriptableLevel largestShipped() {
    ScriptableLevel best;
    auto table = parkline::ModeTable::load(platform::AssetPath::of("modes.json"));
    if (!table) return best;
    for (const auto& mode : table.table->modes)
        for (size_t l = 1; l < mode.Levels.size(); ++l) {
            auto r = parkline::LevelAssetLoader::load(platform::AssetPath::of(mode.Levels[l].asset),
                                                      parkline::GameCatalogue::get(),
                                                      mode.Levels[l].race.has_value());
            if (r && r.level->models.size() > best.models.size()) best = *r.level;
        }
    return best;
}

// A fresh build of the largest shipped level. Goal: under 2 ms for 400 records.
void BM_LevelBuildFreshLargestShipped(benchmark::State& state) {
    Rig rig;
    rig.a = largestShipped();
    for (auto _ : state) {
        rig.fresh();
        state.PauseTiming();
        rig.clear();
        state.ResumeTiming();
    }
    state.counters["records"] = double(rig.a.models.size());
    state.SetItemsProcessed(state.iterations() * int64_t(rig.a.models.size()));
}
BENCHMARK(BM_LevelBuildFreshLargestShipped)->Unit(benchmark::kMicrosecond);
// The next level built in place after a fresh build was played for a moment
// (the pools hold what the first level placed). Arg 0: another level of the
// same kind (its scenery counts differ, so some is created); arg 1: the same
// props moved.
void BM_LevelBuildInPlace(benchmark::State& state) {
    Rig rig;
    const ScriptableLevel* next = state.range(0) == 0 ? &rig.b : &rig.moved;
    LevelLoader::Counts counts;
    for (auto _ : state) {
        state.PauseTiming();
        rig.clear();
        rig.fresh();
        rig.play();
        state.ResumeTiming();
        counts = rig.inPlace(next);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["created"] = double(counts.created);
    state.counters["reused"] = double(counts.reused);
    state.counters["destroyed"] = double(counts.destroyed);
}
BENCHMARK(BM_LevelBuildInPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both in one run, timed by hand on the same warm physics world (the level
// played for a moment in between, untimed): counters give the two costs and
// the ratio; the *_deferred counters add what each build left to the first
// physics steps after it, and split_* where the in-place time goes. Arg 0:
// another level (as BM_LevelBuildInPlace/0); 1: the same props moved; 2: the
// same level again, where nothing moves and only role objects are remade
// (the least an in-place build can cost).
void BM_LevelBuildRatio(benchmark::State& state) {
    using clock = ThreadClock;
    double fresh = 0, inPlace = 0, freshDeferred = 0, inPlaceDeferred = 0;
    Rig rig;
    const ScriptableLevel* next = state.range(0) == 0   ? &rig.b
                                  : state.range(0) == 1 ? &rig.moved
                                                        : &rig.a;
    for (auto _ : state) {
        state.PauseTiming();
        rig.clear();
        state.ResumeTiming();
        const auto t0 = clock::now();
        rig.fresh();
        const auto t1 = clock::now();
        state.PauseTiming();
        freshDeferred += rig.play();
        state.ResumeTiming();
        const auto t2 = clock::now();
        rig.inPlace(next);
        const auto t3 = clock::now();
        state.PauseTiming();
        inPlaceDeferred += rig.play();
        state.ResumeTiming();
        fresh += std::chrono::duration<double, std::micro>(t1 - t0).count();
        inPlace += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["fresh_us"] = fresh / n;
    state.counters["in_place_us"] = inPlace / n;
    state.counters["in_place_over_fresh"] = fresh > 0 ? inPlace / fresh : 0;
    state.counters["fresh_deferred_us"] = freshDeferred / n;
    state.counters["in_place_deferred_us"] = inPlaceDeferred / n;
    const double all = fresh + freshDeferred;
    state.counters["with_deferred_ratio"] = all > 0 ? (inPlace + inPlaceDeferred) / all : 0;
    const double builds = std::max(1, rig.split.builds);
    state.counters["split_recycle_us"] = rig.split.recycle / builds;
    state.counters["split_place_us"] = rig.split.place / builds;
    state.counters["split_physics_us"] = rig.split.physics / builds;
    state.counters["split_end_of_frame_us"] = rig.split.endOfFrame / builds;
}
BENCHMARK(BM_LevelBuildRatio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The least the physics can take to move the reused scenery: Bullet's own
// tree update for as many resting colliders as the in-place build above
// moves, in a tree holding as many as the first level placed (boxes of prop
// size over the same ground), without any of the game's work around it.
void BM_BareBulletMoves(benchmark::State& state) {
    size_t leaves = 0, moves = 0;
    {
        Rig rig;
        rig.fresh();
        leaves = platform::PhysicsWorld::of(rig.engine).colliderCount();
        rig.play();
        moves = rig.inPlace(&rig.moved).reused;
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-80.0f, 80.0f), size(0.5f, 3.0f);
    auto box = [&] {
        const btVector3 c(coord(rng), size(rng), coord(rng));
        const btVector3 h(size(rng), size(rng), size(rng));
        return btDbvtVolume::FromMM(c - h, c + h);
    };
    btDbvt tree;
    std::vector<btDbvtNode*> nodes;
    for (size_t i = 0; i < leaves; ++i)
        nodes.push_back(tree.insert(box(), nullptr));
    std::vector<btDbvtVolume> targets(moves);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& v : targets)
            v = box();
        state.ResumeTiming();
        for (size_t i = 0; i < moves; ++i)
            tree.update(nodes[i], targets[i]);
    }
    state.counters["leaves"] = double(leaves);
    state.counters["moves"] = double(moves);
}
BENCHMARK(BM_BareBulletMoves)->Unit(benchmark::kMicrosecond);

// What a fresh build leaves in Bullet, copied: per collision object its
// shape (kind and size), pose, flags and broadphase group and mask.
struct BareCopy {
    struct Object {
        int type;
        btVector3 size;
        std::vector<btVector3> points;
        btTransform pose;
        int flags, group, mask;
    };
    std::vector<Object> objects;

    explicit BareCopy(btCollisionWorld& world) {
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = world.getCollisionObjectArray()[i];
            const btCollisionShape* shape = o->getCollisionShape();
            Object c{shape->getShapeType(),
                     {},
                     {},
                     o->getWorldTransform(),
                     o->getCollisionFlags(),
                     o->getBroadphaseHandle()->m_collisionFilterGroup,
                     o->getBroadphaseHandle()->m_collisionFilterMask};
            if (c.type == BOX_SHAPE_PROXYTYPE)
                c.size = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            else if (c.type == SPHERE_SHAPE_PROXYTYPE)
                c.size.setX(static_cast<const btSphereShape*>(shape)->getRadius());
            else if (c.type == CAPSULE_SHAPE_PROXYTYPE)
                c.size = btVector3(static_cast<const btCapsuleShape*>(shape)->getRadius(),
                                   static_cast<const btCapsuleShape*>(shape)->getHalfHeight(), 0);
            else if (c.type == CONVEX_HULL_SHAPE_PROXYTYPE) {
                auto* hull = static_cast<const btConvexHullShape*>(shape);
                c.points.assign(hull->getUnscaledPoints(),
                                hull->getUnscaledPoints() + hull->getNumPoints());
            } else
                continue;  // not placed by levels
            objects.push_back(std::move(c));
        }
    }
    static std::unique_ptr<btCollisionShape> shapeOf(const Object& c) {
        switch (c.type) {
            case BOX_SHAPE_PROXYTYPE:
                return std::make_unique<btBoxShape>(c.size);
            case SPHERE_SHAPE_PROXYTYPE:
                return std::make_unique<btSphereShape>(c.size.x());
            case CAPSULE_SHAPE_PROXYTYPE:
                return std::make_unique<btCapsuleShape>(c.size.x(), 2 * c.size.y());
            default:
                return std::make_unique<btConvexHullShape>(&c.points[0].x(), int(c.points.size()),
                                                           int(sizeof(btVector3)));
        }
    }
};

// A bare Bullet world set up as the game's, adding the copied objects.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    void build(const BareCopy& copy) {
        for (const auto& c : copy.objects) {
            shapes.push_back(BareCopy::shapeOf(c));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(c.pose);
            o->setCollisionFlags(c.flags);
            world.addCollisionObject(o.get(), c.group, c.mask);
            objects.push_back(std::move(o));
        }
    }
    // As Rig::play: the first two steps less the next two.
    double play() {
        using clock = ThreadClock;
        auto steps = [this](int n) {
            const auto t = clock::now();
            for (int i = 0; i < n; ++i)
                world.stepSimulation(platform::Clock::kFixedStep, 0);
            return std::chrono::duration<double, std::micro>(clock::now() - t).count();
        };
        const double first = steps(2), later = steps(2);
        steps(1);
        return std::max(0.0, first - later);
    }
    void clear() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        objects.clear();
        shapes.clear();
    }
};

// A fresh build beside bare Bullet adding the same collision objects, both
// counting what they leave to the first steps, timed in the same run: arg
// is the number of records. vs_bare is ours over bare; us_per_record lets
// 300 and 900 records be compared.
void BM_LevelBuildVsBare(benchmark::State& state) {
    using clock = ThreadClock;
    const auto records = size_t(state.range(0));
    Rig rig(records);
    rig.fresh();
    const BareCopy copy(platform::PhysicsWorld::of(rig.engine).bulletWorld());
    rig.clear();
    BareWorld bare;
    countAllocations();
    double ours = 0, oursDeferred = 0, ref = 0, refDeferred = 0;
    size_t oursAllocs = 0, bareAllocs = 0;
    for (auto _ : state) {
        const size_t a0 = gAllocations;
        const auto t0 = clock::now();
        rig.fresh();
        const auto t1 = clock::now();
        oursAllocs += gAllocations - a0;
        oursDeferred += rig.play();
        const size_t a1 = gAllocations;
        const auto t2 = clock::now();
        bare.build(copy);
        const auto t3 = clock::now();
        bareAllocs += gAllocations - a1;
        refDeferred += bare.play();
        state.PauseTiming();
        rig.clear();
        bare.clear();
        state.ResumeTiming();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ref += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = (ours + oursDeferred) / n;
    state.counters["bare_us"] = (ref + refDeferred) / n;
    state.counters["ours_build_only_us"] = ours / n;
    state.counters["bare_build_only_us"] = ref / n;
    state.counters["vs_bare"] =
        ref + refDeferred > 0 ? (ours + oursDeferred) / (ref + refDeferred) : 0;
    state.counters["build_only_vs_bare"] = ref > 0 ? ours / ref : 0;
    state.counters["us_per_record"] = (ours + oursDeferred) / n / double(records);
    state.counters["objects"] = double(copy.objects.size());
    // Allocations of one build (a build after the previous one was torn
    // down), ours and bare.
    state.counters["ours_allocs"] = double(oursAllocs) / n;
    state.counters["bare_allocs"] = double(bareAllocs) / n;
}
BENCHMARK(BM_LevelBuildVsBare)->Arg(300)->Arg(900)->Unit(benchmark::kMicrosecond);

// A scene of N root props (scenery of the shipped kinds, each a template
// copy with its collider) replaced by an empty one: the teardown alone is
// timed. us_per_root compares sizes; it stays flat when teardown is linear.
void BM_SceneTeardown(benchmark::State& state) {
    const auto roots = size_t(state.range(0));
    platform::Log::setConsole(false);
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};
    const auto& catalogue = parkline::GameCatalogue::get();
    const int32_t scenery[] = {18, 19, 30, 31, 32, 33, 23, 24};
    engine.setBuildList(
        {{"props",
          [&](platform::Engine& e) {
              std::mt19937 rng(5);
              std::uniform_real_distribution<float> coord(-150.0f, 150.0f);
              for (size_t i = 0; i < roots; ++i)
                  e.instantiate(
                      *catalogue.LoadModels(scenery[i % std::size(scenery)]), nullptr,
                      platform::Pose{
                          {coord(rng), 0, coord(rng)}, glm::quat(1, 0, 0, 0), glm::vec3(1)});
          }},
         {"empty", nullptr}});
    double us = 0;
    size_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow("props");
        platform::PhysicsWorld::of(engine).sync();
        built = engine.roots().size();
        state.ResumeTiming();
        const auto t0 = ThreadClock::now();
        engine.loadSceneNow("empty");
        us += std::chrono::duration<double, std::micro>(ThreadClock::now() - t0).count();
    }
    state.counters["us_per_root"] = us / double(state.iterations()) / double(roots);
    state.counters["roots"] = double(built);
}
BENCHMARK(BM_SceneTeardown)->Arg(300)->Arg(900)->Arg(2700)->Unit(benchmark::kMicrosecond);

}  // namespace
