/*
 * Runs the level loader against a scene that is never started and checks which objects are
 * created, reused, hidden or destroyed when one level replaces another. A test builds a first
 * level with fresh(), and next() then recycles it and places the following one, so the second set
 * of counts depends on what the loader kept. Scenery is pooled by its model number, while role
 * objects such as bays are reported through a callback and made anew for each level. Destruction
 * takes effect at the end of a frame, which is why next() runs one before anything is checked.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using parkline::LevelLoader;

namespace {

// The loader is declared after the scene and so is destroyed before it, while the engine that owns
// its objects still exists.
struct LoaderRig {
    PlayScene scene{{}};
    LevelLoader loader;
    // Collects over all builds of a test. The pointers are plain, so entries of an earlier level
    // must not be followed once next() has destroyed their objects.
    std::vector<std::pair<GameObject*, int32_t>> roles;

    LevelLoader::RoleFn role() {
        return [this](GameObject& o, int32_t n) { roles.push_back({&o, n}); };
    }
    LevelLoader::Counts fresh(const ScriptableLevel& l) {
        return loader.placeFresh(scene.t.engine, scene.catalogue, l, role());
    }
    LevelLoader::Counts next(const ScriptableLevel& l, GameObject* rider = nullptr) {
        // Recycling must come first: it releases the old level's scenery, which the placing step
        // then takes up again.
        loader.recycle(scene.t.engine, rider);
        auto c = loader.placeInPlace(scene.t.engine, scene.catalogue, l, role());
        scene.t.frames(1);  // destruction lands at the end of the frame
        return c;
    }
    size_t pooled(int32_t n) {
        // Looks the number up before indexing, because operator[] would add an empty pool to the
        // loader under test.
        return loader.modelPools.count(n) ? loader.modelPools[n].size() : 0;
    }
    size_t hiddenProps() {
        size_t n = 0;
        // Skips references whose object is gone, so only living but inactive objects count as
        // hidden.
        for (auto& r : loader.instantiatedProps)
            if (r.get() && !r.get()->activeSelf()) ++n;
        return n;
    }
};

ScriptableLevel cones(int n, int walls = 0) {
    // Besides the cones and walls, every such level has a bay and an anchor, plus a record
    // numbered 0 that places nothing.
    std::vector<ScriptableLevel::Data> r{rec(Bay), rec(0), rec(Anchor)};
    for (int i = 0; i < n; ++i)
        r.push_back(rec(Cone, {float(i), 0, 0}));
    for (int i = 0; i < walls; ++i)
        r.push_back(rec(Wall, {0, 0, float(i)}));
    return level(r);
}

}  // namespace

TEST(Pooling, FreshBuildPoolsSceneryAndGivesRolesInRecordOrder) {
    LoaderRig rig;
    auto c =
        rig.fresh(level({rec(Bay, {0, 0, 1}), rec(0), rec(Cone), rec(Bay, {0, 0, 2}), rec(Cone)}));
    EXPECT_EQ(c.created, 4u);  // the empty record places nothing
    EXPECT_EQ(rig.loader.instantiatedProps.size(), 4u);
    EXPECT_EQ(rig.pooled(Cone), 2u);
    EXPECT_EQ(rig.pooled(Bay), 0u);
    // Only the two bays reach the callback, and their z values of 1 and 2 show that record order
    // is kept although other records lie between them.
    ASSERT_EQ(rig.roles.size(), 2u);
    EXPECT_EQ(rig.roles[0].first->position().z, 1.0f);
    EXPECT_EQ(rig.roles[1].first->position().z, 2.0f);
}

TEST(Pooling, NextLevelReusesSceneryByNumber) {
    // For 3 cones followed by 5, the loader reuses 3 and creates 2 cones plus the bay and the
    // anchor, so created is 4.
    struct Case {
        int firstCones, firstWalls, nextCones, nextWalls;
        size_t created, reused, hidden, conePool, wallPool;
    };
    // Role objects (bay, anchor) are always made anew: 2 per level.
    const Case cases[] = {
        {5, 0, 3, 0, 2, 3, 2, 3, 0},  // three of five cones reused, two stay hidden
        {3, 0, 5, 0, 4, 3, 0, 5, 0},  // two more cones created
        {2, 2, 2, 0, 2, 2, 2, 2, 2},  // walls unused next: kept, hidden, in their pool
        {0, 2, 0, 2, 2, 2, 0, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.firstCones << "/" << k.firstWalls << " -> "
                                        << k.nextCones << "/" << k.nextWalls);
        LoaderRig rig;
        rig.fresh(cones(k.firstCones, k.firstWalls));
        auto c = rig.next(cones(k.nextCones, k.nextWalls));
        EXPECT_EQ(c.created, k.created);
        EXPECT_EQ(c.reused, k.reused);
        EXPECT_EQ(rig.hiddenProps(), k.hidden);
        // A number the new level uses keeps just the placed objects in its pool: 5 cones followed
        // by 3 leave 3 there, and the 2 hidden ones are counted through instantiatedProps. An
        // unused number keeps its whole pool, as the 2 walls show.
        EXPECT_EQ(rig.pooled(Cone), k.conePool);
        EXPECT_EQ(rig.pooled(Wall), k.wallPool);
        EXPECT_EQ(rig.loader.shown(Cone).size(), size_t(k.nextCones));
        EXPECT_EQ(rig.loader.shown(Bay).size(), 1u);
    }
}

TEST(Pooling, RoleObjectsOfThePreviousLevelAreDestroyedShownOrHidden) {
    LoaderRig rig;
    rig.fresh(level({rec(Bay), rec(Bay), rec(Arrow)}));
    for (auto& [o, n] : rig.roles)
        if (n == Arrow) o->setActive(false);  // arrows are hidden at the level start
    // References are taken before the switch because, unlike the plain pointers in roles, they can
    // tell afterwards that their object is gone.
    std::vector<platform::Ref<GameObject>> old;
    for (auto& [o, n] : rig.roles)
        old.push_back(o->ref());
    rig.next(level({rec(Bay)}));
    for (auto& r : old)
        EXPECT_TRUE(r.empty());
    EXPECT_EQ(rig.loader.instantiatedProps.size(), 1u);
}

TEST(Pooling, ReusedSceneryTakesTheRecordsPose) {
    LoaderRig rig;
    rig.fresh(level({rec(Cone, {1, 2, 3})}));
    GameObject* cone = rig.loader.shown(Cone).at(0);
    auto moved = rec(Cone, {7, 0, 9});
    moved.rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    moved.scale = {2, 2, 2};
    rig.next(level({moved}));
    // The same address proves that the cone was reused, so the pose checks below are about an old
    // object that was moved and not about a new one.
    ASSERT_EQ(rig.loader.shown(Cone).at(0), cone);
    EXPECT_EQ(cone->position(), glm::vec3(7, 0, 9));
    EXPECT_NEAR(glm::dot(cone->rotation(), moved.rotation), 1.0f, 1e-6f);
    EXPECT_EQ(cone->localScale(), glm::vec3(2));
}

// The physics sees reused scenery where the new level put it as soon as the
// level is built, and it rests there as scenery placed fresh does.
TEST(Pooling, ReusedSceneryIsSolidWhereItNowStandsAtOnce) {
    constexpr int32_t Crate = 77;
    LoaderRig rig;
    rig.scene.catalogue.add(Crate, "crate", [](GameObject& r) {
        r.addComponent<platform::BoxCollider>().setSize({1, 1, 1});
    });
    rig.fresh(level({rec(Crate, {1, 0, 3})}));
    rig.scene.t.frames(5, 1.0 / 50.0);  // the level is played
    // Called directly and not through next(), which would run a frame: the rays below must find
    // the new position before any frame has passed.
    rig.loader.recycle(rig.scene.t.engine, nullptr);
    rig.loader.placeInPlace(rig.scene.t.engine, rig.scene.catalogue, level({rec(Crate, {7, 0, 9})}),
                            rig.role());
    auto& world = platform::PhysicsWorld::of(rig.scene.t.engine);
    platform::RaycastHit hit;
    // Both rays start at y = 5 and reach down to y = -5, through the height of the crate. The new
    // place must be hit and the old one must be empty.
    EXPECT_TRUE(world.raycast({7, 5, 9}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(world.raycast({1, 5, 3}, {0, -1, 0}, 10, hit));
    rig.scene.t.frames(5, 1.0 / 50.0);
    const auto& objects = world.bulletWorld().getCollisionObjectArray();
    // A single body shows that moving the crate did not leave a second one behind in the physics
    // world.
    ASSERT_EQ(objects.size(), 1);
    EXPECT_TRUE(objects[0]->isStaticObject());
    EXPECT_FALSE(objects[0]->isActive());
}

TEST(Pooling, DestroyedEntriesAreSkippedNeverUsed) {
    LoaderRig rig;
    rig.fresh(cones(3));
    auto pool = rig.loader.modelPools[Cone];
    // The pool still lists the destroyed cone, so the loader has to notice the dead reference: 2
    // cones are reused and the third is built again.
    rig.scene.t.engine.destroy(*pool[0].get());
    rig.scene.t.frames(1);
    auto c = rig.next(cones(3));
    EXPECT_EQ(c.reused, 2u);
    EXPECT_EQ(c.created, 3u);  // one cone anew, bay and anchor
    for (auto& r : rig.loader.instantiatedProps)
        EXPECT_FALSE(r.empty());
    EXPECT_EQ(rig.loader.shown(Cone).size(), 3u);
}

TEST(Pooling, RiderIsTakenOffBeforeItsPlatformIsDestroyed) {
    LoaderRig rig;
    rig.fresh(level({rec(Deck)}));
    GameObject* deck = rig.roles.at(0).first;
    GameObject& car = rig.scene.t.engine.createObject("car");
    // Destroying the platform would take its children along, so the car survives only if the
    // loader detaches it first. It must also stay active, unlike recycled scenery.
    car.setParent(deck->findDescendant("turntable"));
    rig.next(level({rec(Cone)}), &car);
    EXPECT_FALSE(car.destroyed());
    EXPECT_EQ(car.parent(), nullptr);
    EXPECT_TRUE(car.activeInTree());
}
