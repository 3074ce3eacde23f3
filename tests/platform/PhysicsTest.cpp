/*
 * Runs small physics scenes through the engine and checks what game code can observe: poses,
 * velocities, contact events, raycast hits and logged errors. The helpers build boxes, a ground
 * and a gravity-free sliding block, and ContactLog collects the callbacks that reach the object it
 * sits on. Tests that count steps advance in frames of kStep, so that frames and physics steps
 * line up and an expected count follows from distance and speed. Events and poses are read after
 * the frames have run, not from inside the step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Length of one physics step in seconds. Passing it as the frame time gives one step a frame,
// whereas 60 frames of the default length give 50 steps.
constexpr double kStep = 1.0 / 50.0;

// Records every contact it hears, with the step it heard it in.
struct ContactLog : Component {
    // The strings are copies, so an entry can still be read after the other object has been
    // destroyed.
    struct Entry {
        std::string kind;
        std::string otherTag;
        std::string otherName;
        uint64_t step;
    };
    std::vector<Entry> entries;
    // All handlers end here. The step number lets a test measure the gap between two events, not
    // just count them.
    void add(const char* kind, const Contact& c) {
        entries.push_back({kind, std::string(c.otherTag), c.otherObject->name(),
                           PhysicsWorld::of(engine()).stepCount()});
    }
    void onTriggerEnter(const Contact& c) override { add("enter", c); }
    void onTriggerStay(const Contact& c) override { add("stay", c); }
    void onTriggerExit(const Contact& c) override { add("exit", c); }
    void onCollisionStart(const Contact& c) override { add("start", c); }
    // An empty tag matches every entry of that kind, so count("start") == 0 means no collision
    // with anything.
    int count(const std::string& kind, const std::string& tag = "") const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.kind == kind && (tag.empty() || e.otherTag == tag);
        return n;
    }
};

// Size is the full edge length, not the half extent, and pos is relative to the parent if there is
// one. No RigidBody is added, so the box is static until the caller gives it a body.
GameObject& box(TestEngine& t, const char* name, glm::vec3 pos, glm::vec3 size, bool trigger,
                const char* tag = "Untagged", GameObject* parent = nullptr) {
    GameObject& o = t.engine.createObject(name, parent);
    o.setTag(tag);
    o.setLocalPosition(pos);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
}

// The top face lies at y = -0.5 + 1 / 2 = 0, so a crate of height 1 at rest has its centre at y =
// 0.5. Tests rely on that number.
GameObject& ground(TestEngine& t) {
    return box(t, "Ground", {0, -0.5f, 0}, {200, 1, 200}, false, "floor");
}

// A sliding block driven at a steady speed along +X with no gravity.
struct Slider {
    GameObject* object;
    RigidBody* body;
    ContactLog* log;
};
// Staying awake matters even for a block with speed 0, which could otherwise fall asleep. The
// returned pointers are borrowed from the engine and must not be used after it or the object is
// gone.
Slider slider(TestEngine& t, glm::vec3 start, float speed) {
    GameObject& o = box(t, "Block", start, {0.5f, 0.5f, 0.5f}, false);
    auto& rb = o.addComponent<RigidBody>();
    rb.setUseGravity(false);
    rb.setNeverSleep(true);
    rb.setVelocity({speed, 0, 0});
    auto& log = o.addComponent<ContactLog>();
    return {&o, &rb, &log};
}

}  // namespace

TEST(Physics, DroppedBoxComesToRestOnTheGround) {
    TestEngine t;
    ground(t);
    GameObject& b = box(t, "Crate", {0, 3, 0}, {1, 1, 1}, false);
    b.addComponent<RigidBody>().setMass(10);
    // 180 default frames are three seconds, enough to fall 2.5 m and settle.
    t.frames(180);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b.getComponent<RigidBody>()->velocity().y, 0.0f, 0.05f);
}

TEST(Physics, NoStepsWhileTimeScaleIsZero) {
    TestEngine t;
    GameObject& b = box(t, "Crate", {0, 3, 0}, {1, 1, 1}, false);
    b.addComponent<RigidBody>();
    t.engine.clock().setTimeScale(0);
    t.frames(60);
    EXPECT_EQ(PhysicsWorld::of(t.engine).stepCount(), 0u);
    EXPECT_FLOAT_EQ(b.position().y, 3.0f);
    t.engine.clock().setTimeScale(1);
    t.frames(60);
    // Exactly 50 and not more: the second spent at time scale 0 is dropped, not saved up and
    // caught up once time runs again.
    EXPECT_EQ(PhysicsWorld::of(t.engine).stepCount(), 50u);
    EXPECT_LT(b.position().y, 3.0f);
}

TEST(Physics, TriggerPassEntersOnceStaysEveryStepAndExitsOnce) {
    TestEngine t;
    GameObject& zone = box(t, "Zone", {0, 0, 0}, {2, 2, 2}, true, "finishline");
    auto& zoneLog = zone.addComponent<ContactLog>();
    // The boxes overlap while the block's centre is within 1 + 0.25 = 1.25 of the zone's. Starting
    // at -3 with 2 m/s, it enters after 1.75 m, near step 44, and leaves after 4.25 m, near step
    // 106.
    Slider s = slider(t, {-3, 0, 0}, 2.0f);
    t.frames(200, kStep);  // 4 s: from x = -3 to x = 5
    const auto& e = s.log->entries;
    // These must hold before going on, since the step arithmetic below means something only with
    // one enter and one exit.
    ASSERT_EQ(s.log->count("enter", "finishline"), 1);
    ASSERT_EQ(s.log->count("exit", "finishline"), 1);
    EXPECT_EQ(s.log->count("start"), 0);
    // Stays on every step strictly between enter and exit.
    uint64_t enter = 0, exit = 0;
    for (const auto& x : e) {
        if (x.kind == "enter") enter = x.step;
        if (x.kind == "exit") exit = x.step;
    }
    // With an enter at step 44 and an exit at step 106 this expects 106 - 44 - 1 = 61 stays: the
    // enter and exit steps themselves report no stay.
    EXPECT_EQ(static_cast<uint64_t>(s.log->count("stay")), exit - enter - 1);
    // Overlap spans 2.5 m (zone 2 + block 0.5) at 2 m/s: about 62 steps.
    EXPECT_NEAR(static_cast<double>(exit - enter), 2.5 / 2.0 / kStep, 2.0);
    // The zone heard the same pass, with the block's tag.
    EXPECT_EQ(zoneLog.count("enter", "Untagged"), 1);
    EXPECT_EQ(zoneLog.count("exit", "Untagged"), 1);
}

TEST(Physics, CollisionStartReportsTheOtherTagOnceOnBothSides) {
    TestEngine t;
    GameObject& wall = box(t, "Wall", {2, 0, 0}, {0.5f, 3, 3}, false, "barrier");
    auto& wallLog = wall.addComponent<ContactLog>();
    Slider s = slider(t, {0, 0, 0}, 3.0f);
    // The wall's near face is at x = 1.75, so the block touches it at x = 1.5 after half a second.
    // The rest of the two seconds shows that lasting contact does not report another start.
    t.frames(100, kStep);
    EXPECT_EQ(s.log->count("start", "barrier"), 1);
    EXPECT_EQ(wallLog.count("start", "Untagged"), 1);
    // Two solid boxes give collision events only; trigger events need a trigger on one side.
    EXPECT_EQ(s.log->count("enter"), 0);
    EXPECT_LT(s.object->position().x, 2.0f);
}

TEST(Physics, HidingOrDestroyingATriggerWhileInsideYieldsAnExit) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        TestEngine t;
        GameObject& zone = box(t, "Zone", {0, 0, 0}, {4, 4, 4}, true, "wrong");
        // The block rests at the centre of the zone and never moves out, so an exit can come only
        // from the zone going away.
        Slider s = slider(t, {0, 0, 0}, 0.0f);
        t.frames(5, kStep);
        ASSERT_EQ(s.log->count("enter", "wrong"), 1);
        if (destroy)
            t.engine.destroy(zone);
        else
            zone.setActive(false);
        t.frames(5, kStep);
        EXPECT_EQ(s.log->count("exit", "wrong"), 1);
        // Still one: losing the zone must not be followed by a second enter.
        EXPECT_EQ(s.log->count("enter", "wrong"), 1);
    }
}

TEST(Physics, ChildCollidersReportToTheBodyRootWithTheirOwnCollider) {
    TestEngine t;
    box(t, "Zone", {3, 0, 0}, {1, 4, 4}, true, "coins");
    GameObject& root = t.engine.createObject("CarRoot");
    auto& rb = root.addComponent<RigidBody>();
    rb.setUseGravity(false);
    rb.setNeverSleep(true);
    auto& rootLog = root.addComponent<ContactLog>();
    // The nose and the tail have no RigidBody of their own, so their colliders belong to the body
    // on the root.
    GameObject& nose = box(t, "Nose", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "Untagged", &root);
    auto& noseLog = nose.addComponent<ContactLog>();
    box(t, "Tail", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, "Untagged", &root);
    t.frames(1, kStep);
    rb.setVelocity({2, 0, 0});
    // In 40 steps at 2 m/s the car moves 1.6 m. The nose's front goes from 1.25 to 2.85, past the
    // zone's face at 2.5, while the tail's front gets only to 0.85.
    t.frames(40, kStep);  // the nose reaches the zone, the tail does not
    EXPECT_EQ(noseLog.count("enter", "coins"), 1);
    // The root hears the contact as well, because it carries the body, though it has no collider
    // itself.
    EXPECT_EQ(rootLog.count("enter", "coins"), 1);
    // The compound moved as one: the child kept its offset.
    EXPECT_NEAR(nose.position().x - root.position().x, 1.0f, 1e-4f);
}

TEST(Physics, ContactHandlersMayDestroyAndHideSafely) {
    struct Wrecker : Component {
        // Both sides of the contact are changed from inside its own callback: the coin is
        // destroyed and the block is hidden while events are still being delivered.
        void onTriggerEnter(const Contact& c) override {
            engine().destroy(*c.otherObject);
            object().setActive(false);
        }
    };
    TestEngine t;
    for (int i = 0; i < 5; ++i)
        box(t, ("Coin" + std::to_string(i)).c_str(), {float(i), 0, 0}, {0.5f, 0.5f, 0.5f}, true,
            "coins");
    Slider s = slider(t, {-1, 0, 0}, 3.0f);
    // Added after the log, so the log hears the enter before the block is hidden.
    s.object->addComponent<Wrecker>();
    t.frames(100, kStep);
    EXPECT_FALSE(s.object->activeSelf());
    EXPECT_EQ(t.engine.findAny("Coin0"), nullptr);
    // The block touches Coin0 at x = -0.5 and would touch Coin1 only at x = 0.5, so Coin1 survives
    // if the hide takes effect at the first contact.
    EXPECT_NE(t.engine.findAny("Coin1"), nullptr);
    // The log (before the wrecker) heard one enter; nothing after the hide.
    EXPECT_EQ(s.log->entries.size(), 1u);
}

TEST(Physics, FrozenBodyUnderAMovingParentRidesAlong) {
    TestEngine t;
    ground(t);
    GameObject& lift = t.engine.createObject("Lift");
    GameObject& car = box(t, "Car", {0, 1, 0}, {1, 1, 2}, false, "Untagged", &lift);
    auto& rb = car.addComponent<RigidBody>();
    // Lets the car drop the half metre to the ground first, so that the pose it is frozen in came
    // from the simulation.
    t.frames(30, kStep);
    rb.setConstraints(Freeze::All);
    const glm::vec3 start = car.position();
    for (int i = 0; i < 100; ++i) {
        // Only the parent moves: 100 rounds of 0.02 and 0.01 give 2 m up and 1 m forward, which
        // the frozen car has to match.
        lift.setLocalPosition(lift.localPosition() + glm::vec3(0, 0.02f, 0.01f));
        t.frames(1, kStep);
    }
    EXPECT_NEAR(car.position().y, start.y + 2.0f, 1e-3f);
    EXPECT_NEAR(car.position().z, start.z + 1.0f, 1e-3f);
    // Released, it falls back to the ground.
    car.setParent(nullptr);
    // Free again and without a parent, the car has three seconds to fall the two metres it was
    // lifted.
    rb.setConstraints(Freeze::None);
    t.frames(150, kStep);
    EXPECT_NEAR(car.position().y, 0.5f, 0.05f);
}

TEST(Physics, TriggerMovedByGameCodeFollowsAndMeetsASleepingBody) {
    TestEngine t;
    ground(t);
    GameObject& crate = box(t, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    auto& rb = crate.addComponent<RigidBody>();
    auto& log = crate.addComponent<ContactLog>();
    GameObject& deck = t.engine.createObject("Deck");
    // Puts the zone's centre at x = -6, well clear of the crate at the origin. The zone has no
    // body and is moved only through its parent.
    deck.setLocalPosition({-6, 0, 0});
    GameObject& zone = box(t, "PlatformZone", {0, 1, 0}, {2, 2, 2}, true, "movingPlatform", &deck);
    (void)zone;
    t.frames(300, kStep);
    // The crate has to be asleep here, or the pass below would say nothing about sleeping bodies.
    ASSERT_TRUE(rb.isSleeping());
    for (int i = 0; i < 600; ++i) {  // the deck slides past at 1 m/s
        // 600 rounds of 0.02 m carry the zone from x = -6 to 6. It overlaps the crate while their
        // centres are less than 1.5 m apart, about rounds 225 to 375.
        deck.setLocalPosition(deck.localPosition() + glm::vec3(0.02f, 0, 0));
        t.frames(1, kStep);
    }
    EXPECT_EQ(log.count("enter", "movingPlatform"), 1);
    EXPECT_EQ(log.count("exit", "movingPlatform"), 1);
    // Overlap of 3 m (2 + 1) at 1 m/s.
    EXPECT_NEAR(log.count("stay", "movingPlatform"), 150, 3);
}

TEST(Physics, SwitchingKinematicNeitherEndsNorRestartsContacts) {
    TestEngine t;
    ground(t);
    box(t, "Zone", {0, 1, 0}, {6, 2, 6}, true, "platform");
    GameObject& crate = box(t, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    auto& rb = crate.addComponent<RigidBody>();
    // Sleep is ruled out so that the contact counts depend only on the switches below.
    rb.setNeverSleep(true);
    auto& log = crate.addComponent<ContactLog>();
    t.frames(20, kStep);
    ASSERT_EQ(log.count("enter", "platform"), 1);
    ASSERT_EQ(log.count("start", "floor"), 1);
    // Rebuilding the body (new mass) keeps its resting contact.
    rb.setMass(50);
    t.frames(10, kStep);
    EXPECT_EQ(log.count("start", "floor"), 1);
    for (int i = 0; i < 6; ++i) {
        // Even rounds switch to kinematic and odd ones back, so the loop ends with a dynamic body,
        // which is then frozen.
        rb.setKinematic(i % 2 == 0);
        t.frames(10, kStep);
    }
    rb.setConstraints(Freeze::All);
    t.frames(10, kStep);
    // The crate never left the zone, so after the new mass, six switches and the freeze there must
    // still be one enter and no exit.
    EXPECT_EQ(log.count("enter", "platform"), 1);
    EXPECT_EQ(log.count("exit", "platform"), 0);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.01f);
}

TEST(Physics, KinematicSensorMovedByGameCodeSeesStaticWalls) {
    TestEngine t;
    box(t, "Wall", {0, 1, 5}, {4, 2, 0.5f}, false, "wall");
    GameObject& sensor = box(t, "Sensor", {0, 1, 0}, {2, 1, 1}, true, "Untagged");
    // Bullet's default filters keep kinematic and static rigid bodies from colliding with each
    // other, which makes this pair a case of its own.
    sensor.addComponent<RigidBody>().setKinematic(true);
    auto& log = sensor.addComponent<ContactLog>();
    for (int i = 0; i < 250; ++i) {  // 10 m at 2 m/s, straight through the wall
        sensor.setLocalPosition(sensor.localPosition() + glm::vec3(0, 0, 0.04f));
        t.frames(1, kStep);
    }
    EXPECT_EQ(log.count("enter", "wall"), 1);
    EXPECT_EQ(log.count("exit", "wall"), 1);
    // The overlap is 1 m of sensor plus 0.5 m of wall. At 0.04 m a step that is 37.5 steps, less
    // the one that reports the enter.
    EXPECT_NEAR(log.count("stay", "wall"), 1.5 / 0.04 - 1, 2);
}

TEST(Physics, BodyReadBeforeItsCollidersAreAddedIsNotAnError) {
    // Created before the engine, so it also catches anything logged while the scene is built.
    LogCapture log;
    TestEngine t;
    GameObject& o = t.engine.createObject("Crate");
    o.setLocalPosition({0, 2, 0});
    auto& rb = o.addComponent<RigidBody>();
    rb.setVelocity({1, 0, 0});
    // Asking for the state this early must return false without logging. A body that never gets a
    // collider is an error, as the "Ghost" case further down expects.
    EXPECT_FALSE(rb.simulated());
    o.addComponent<BoxCollider>();
    t.frames(10, kStep);
    EXPECT_TRUE(rb.simulated());
    // The velocity set before any collider existed must carry over: ten steps at 1 m/s are 0.2 m.
    EXPECT_GT(o.position().x, 0.1f);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Physics, ABodyWhoseColliderChangesKeepsItsMotion) {
    TestEngine t;
    Slider s = slider(t, {0, 0, 0}, 2.0f);
    t.frames(10, kStep);
    // The size and mass change while the block is moving, and nobody sets its velocity again.
    s.object->getComponent<BoxCollider>()->setSize({1, 1, 1});
    s.body->setMass(3);
    t.frames(10, kStep);
    EXPECT_NEAR(s.body->velocity().x, 2.0f, 1e-3f);
    // 20 steps at 2 m/s are 0.8 m. A block that lost its speed at the change would have stopped at
    // 0.4.
    EXPECT_NEAR(s.object->position().x, 0.8f, 0.05f);
}

TEST(Physics, PoseSetByGameCodeTeleportsADynamicBody) {
    TestEngine t;
    ground(t);
    GameObject& b = box(t, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    b.addComponent<RigidBody>();
    t.frames(10, kStep);
    // The simulation also moves this object, so the new position has to reach the body. Otherwise
    // a later step would bring the crate back to x = 0.
    b.setPosition({10, 0.5f, 5});
    t.frames(10, kStep);
    EXPECT_NEAR(b.position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(b.position().z, 5.0f, 1e-3f);
}

TEST(Physics, RaycastHitsSolidsAndOnlyOptionallyTriggers) {
    TestEngine t;
    box(t, "Zone", {0, 0, 3}, {2, 2, 2}, true, "finishline");
    box(t, "Wall", {0, 0, 6}, {2, 2, 1}, false, "barrier");
    auto& world = PhysicsWorld::of(t.engine);
    RaycastHit hit;
    // The zone spans z = 2 to 4 and the wall starts at 5.5. By default the ray passes through the
    // trigger and reports the wall, whose normal points back along the ray.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, hit, QueryTriggers::Hit));
    EXPECT_EQ(hit.object->name(), "Zone");
    // A ray of length 5 ends half a metre short of the wall, and a ray with no direction reports a
    // miss.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 5, hit));
}

// A static prop put somewhere new (a level rebuilt in place) is met there,
// by a body driving into it or one resting (awake) where it now stands, and
// never where it was. Settled at once it stays static; left to the step it
// follows as a moving collider (kinematic, awake).
TEST(Physics, MovedStaticPropIsMetWhereItNowStands) {
    struct Case {
        bool settle;
        float start, speed;
    };
    // Once moved, the wall spans x = 2.5 to 3.5. A block from -3 at 2 m/s touches it at x = 2.25
    // after about 2.6 s, while one resting at 2.6 finds itself overlapping it by 0.35 m.
    for (const Case c :
         {Case{true, -3, 2}, Case{true, 2.6f, 0}, Case{false, -3, 2}, Case{false, 2.6f, 0}}) {
        const std::string which = std::string(c.settle ? "settled" : "stepped") +
                                  (c.speed > 0 ? ", driving" : ", resting");
        TestEngine t;
        GameObject& wall = box(t, "Wall", {0, 0, 40}, {1, 2, 2}, false, "barrier");
        Slider s = slider(t, {c.start, 0, 0}, c.speed);
        t.frames(5, kStep);  // the wall has settled in the broadphase
        wall.setLocalPosition({3, 0, 0});
        auto& world = PhysicsWorld::of(t.engine);
        // settleMoved has to make the new pose count at once, with no step in between; the other
        // branch leaves that to the next step.
        if (c.settle)
            world.settleMoved();
        else
            t.frames(1, kStep);
        RaycastHit hit;
        // At y = 0.8 the ray runs above the block, whose top is at 0.25, and below the wall's top
        // at 1, so only the wall can be hit.
        ASSERT_TRUE(world.raycast({-10, 0.8f, 0}, {1, 0, 0}, 20, hit)) << which;
        EXPECT_EQ(hit.object->name(), "Wall") << which;
        // The same ray along the wall's old place at z = 40 must find nothing, or a stale collider
        // is still there.
        EXPECT_FALSE(world.raycast({-10, 0.8f, 40}, {1, 0, 0}, 20, hit)) << which;
        t.frames(200, kStep);
        EXPECT_EQ(s.log->count("start", "barrier"), 1) << which;
        // Below the wall's near face, so the driving block was stopped and the overlapping one was
        // pushed out on the near side.
        EXPECT_LT(s.object->position().x, 2.5f) << which;
        int kinematic = 0;
        const auto& objects = world.bulletWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            kinematic += objects[i]->isKinematicObject();
        // The block is dynamic, so the wall alone can be counted here.
        EXPECT_EQ(kinematic, c.settle ? 0 : 1) << which;
    }
}

TEST(Physics, MaterialBouncinessIsExchangeableWhileRunning) {
    // Returns the highest centre the ball reaches after its first landing. Its radius is 0.25, so
    // a ball that does not bounce stays near that height.
    auto bounceHeight = [](float bounciness) {
        TestEngine t;
        GameObject& g = ground(t);
        g.getComponent<BoxCollider>()->setMaterial(PhysicsMaterial::make("floor", 0.5f, 0.0f));
        GameObject& ball = t.engine.createObject("Ball");
        ball.setLocalPosition({0, 2, 0});
        auto& sphere = ball.addComponent<SphereCollider>();
        sphere.setRadius(0.25f);
        ball.addComponent<RigidBody>();
        t.frames(1, kStep);
        // The body has already been through a step with its old material, so the new one has to
        // reach a running simulation.
        sphere.setMaterial(PhysicsMaterial::make("ball", 0.5f, bounciness));
        float top = 0;
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            t.frames(1, kStep);
            const float y = ball.position().y;
            // Height counts only from the first landing on; otherwise the start at y = 2 would
            // win.
            if (y < 0.3f) landed = true;
            if (landed) top = std::max(top, y);
        }
        return top;
    };
    // Averaged with the floor's 0: restitution 0 and 0.5 (a quarter of the drop).
    EXPECT_LT(bounceHeight(0.0f), 0.3f);
    // The ball falls 1.75 m. With a restitution of (0 + 1) / 2 = 0.5 it rises 0.5 * 0.5 * 1.75 =
    // 0.44 m, which puts its centre near 0.69.
    EXPECT_GT(bounceHeight(1.0f), 0.55f);
}

TEST(Physics, BadInputIsLoggedNamingTheObjectAndNeverSpreadsNaN) {
    // Each case builds one bad object; message is a part of the error expected for it and includes
    // the object's name.
    struct Case {
        const char* name;
        std::function<void(TestEngine&)> build;
        const char* message;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"zero box",
         [](TestEngine& t) {
             box(t, "FlatBox", {0, 0, 0}, {1, 0, 1}, false);
         },
         "BoxCollider on \"FlatBox\": box size"},
        {"negative sphere",
         [](TestEngine& t) {
             t.engine.createObject("Ball").addComponent<SphereCollider>().setRadius(-1);
         },
         "SphereCollider on \"Ball\": sphere radius"},
        {"flat hull",
         [](TestEngine& t) {
             // All four points have y = 0, so they span no volume.
             t.engine.createObject("Hull").addComponent<ConvexHullCollider>().setPoints(
                 {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
         },
         "ConvexHullCollider on \"Hull\": convex hull points are flat"},
        {"nan pose",
         [nan](TestEngine& t) {
             GameObject& o = box(t, "Lost", {nan, 0, 0}, {1, 1, 1}, false);
             o.addComponent<RigidBody>();
         },
         "on \"Lost\": the object's pose is not finite"},
        {"body without collider",
         [](TestEngine& t) { t.engine.createObject("Ghost").addComponent<RigidBody>(); },
         "RigidBody on \"Ghost\" has no collider"},
        {"nan velocity",
         [nan](TestEngine& t) {
             GameObject& o = box(t, "Rocket", {0, 5, 0}, {1, 1, 1}, false);
             o.addComponent<RigidBody>().setVelocity({nan, 0, 0});
         },
         "RigidBody on \"Rocket\": velocity is not finite"},
        {"bad mass",
         [](TestEngine& t) {
             // Bullet treats a mass of 0 as a static body, so it cannot serve as a very light
             // dynamic one.
             box(t, "Feather", {0, 5, 0}, {1, 1, 1}, false).addComponent<RigidBody>().setMass(0);
         },
         "RigidBody on \"Feather\": mass 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TestEngine t;
        ground(t);
        // A healthy crate sharing the world with the bad object. If a NaN got into the shared
        // simulation, the crate's pose would show it.
        GameObject& probe = box(t, "Probe", {0, 3, 0}, {1, 1, 1}, false);
        probe.addComponent<RigidBody>();
        c.build(t);
        t.frames(60);
        EXPECT_TRUE(log.mentions(LogLevel::Error, c.message));
        // The rest of the world still simulates sanely.
        EXPECT_NEAR(probe.position().y, 0.5f, 0.1f);
        EXPECT_TRUE(probe.worldPose().finite());
    }
}
