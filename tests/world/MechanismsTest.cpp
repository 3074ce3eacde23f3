// Elevators, moving platforms and moving scenery, stepped by hand, and the
// record rules that join a mechanism to its stations.
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/physics/RigidBody.h"
#include "tests/platform/TestEngine.h"
#include "world/ElevatorController.h"
#include "world/LevelAssetLoader.h"
#include "world/MechanismRecords.h"
#include "world/MovingPlatform.h"
#include "world/Rotate.h"

namespace {

using platform::GameObject;

// An elevator between (0, 0, 0) and (0, 3, 0) travelling at 3 per second,
// with one barrier, and a car
// with a rigid body.
struct Lift {
    testing_support::TestEngine t;
    parkline::ElevatorController* lift = nullptr;
    GameObject* car = nullptr;
    GameObject* barrier = nullptr;
    platform::RigidBody* body = nullptr;

    explicit Lift(bool up) {
        auto& lower = t.engine.createObject("point1");
        auto& upper = t.engine.createObject("point2");
        upper.setPosition({0, 3, 0});
        auto& o = t.engine.createObject("elevator");
        lift = &o.addComponent<parkline::ElevatorController>();
        lift->point1 = lower.ref();
        lift->point2 = upper.ref();
        lift->up = up;
        lift->movingSpeed = 3.0f;
        barrier = &t.engine.createObject("barrier", &o);
        lift->colliders.push_back(barrier->ref());
        // Going down starts from the upper station; going up starts at the origin, where the lower
        // one is.
        if (!up) o.setPosition({0, 3, 0});
        car = &t.engine.createObject("car");
        body = &car->addComponent<platform::RigidBody>();
        // A frame of no length lets the components start without any travel, so the distances in
        // the tests count from the station.
        t.frames(1, 0);
    }
    // The player's handling for one physics step in the zone.
    void handOver() {
        // The body is frozen before the hand-over. The lift has to release it on completion, which
        // the tests see as constraints back at None.
        body->setConstraints(platform::Freeze::All);
        lift->setplatform(*car);
    }
};

// Runs the same trip both ways. Three frames of 0.25 s at 3 per second cover 2.25 units, and the
// next frame could cover 0.9 with 0.75 left, so the lift must stop at the station instead of
// passing it. The car stays attached in the landing frame and is let go in the one after.
TEST(ElevatorController, CarriesTheCarAndLandsExactlyThenCompletesNextFrame) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "going up" : "going down");
        Lift l(up);
        l.handOver();
        EXPECT_EQ(l.car->parent(), &l.lift->object());
        EXPECT_FALSE(l.barrier->activeSelf()) << "barriers go while it travels";
        l.t.frames(3, 0.25);  // 2.25 of 3 units
        EXPECT_NEAR(l.lift->object().position().y, up ? 2.25f : 0.75f, 1e-5);
        EXPECT_TRUE(l.lift->start);
        l.t.frames(1, 0.3);  // more than the rest: lands exactly
        EXPECT_EQ(l.lift->object().position(), glm::vec3(0, up ? 3.0f : 0.0f, 0));
        EXPECT_TRUE(l.lift->start) << "completes in the next frame";
        EXPECT_EQ(l.car->parent(), &l.lift->object());
        l.t.frames(1, 0.02);
        EXPECT_FALSE(l.lift->start);
        EXPECT_EQ(l.car->parent(), nullptr);
        EXPECT_EQ(l.body->constraints(), platform::Freeze::None);
        EXPECT_EQ(l.barrier->activeSelf(), !up) << "down shows the barriers, up leaves them";
        // Still in the zone: handed over again, completes again at once.
        l.handOver();
        // A hand-over at the station the lift has already reached starts it again, but there is no
        // way left to travel, so one frame frees the car and the position must not change.
        EXPECT_TRUE(l.lift->start);
        l.t.frames(1, 0.02);
        EXPECT_FALSE(l.lift->start);
        EXPECT_EQ(l.body->constraints(), platform::Freeze::None);
        EXPECT_EQ(l.lift->object().position(), glm::vec3(0, up ? 3.0f : 0.0f, 0));
    }
}

// At 120 degrees per second a frame of 0.25 s turns 30 of the 90 degrees. The yaw is taken from
// the forward vector, which avoids the several ways in which Euler angles can write one rotation.
TEST(ElevatorController, TurnsTowardTheStationByItsRate) {
    Lift l(true);
    l.lift->point2.get()->setRotation(platform::eulerDegrees(0, 90, 0));
    l.lift->rotationSpeed = 120.0f;
    l.handOver();
    l.t.frames(1, 0.25);
    const glm::vec3 ahead = l.lift->object().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 30.0f, 1e-3);
}

// A platform whose deck travels from z 0 to z 10 at 2 per second while its
// turntable eases toward the end's yaw.
struct Platform {
    testing_support::TestEngine t;
    parkline::MovingPlatform* mp = nullptr;
    GameObject* deck = nullptr;
    GameObject* end = nullptr;
    platform::AnimController* barrier = nullptr;
    platform::RigidBody* car = nullptr;

    // With the default yaw of 0 the turntable has nothing to turn, so arrival depends on the deck
    // alone.
    explicit Platform(float endYaw = 0) {
        auto& start = t.engine.createObject("startPosition");
        end = &t.engine.createObject("EndPosition");
        end->setPosition({0, 0, 10});
        end->setRotation(platform::eulerDegrees(0, endYaw, 0));
        auto& root = t.engine.createObject("platform380");
        mp = &root.addComponent<parkline::MovingPlatform>();
        deck = &t.engine.createObject("platform", &root);
        // Placed away from both stations, so a deck found at the start station can only have been
        // moved there by the component.
        deck->setPosition({5, 5, 5});
        auto& turn = t.engine.createObject("rouundPlatform", deck);
        auto& b = t.engine.createObject("barrier", &root);
        barrier = &b.addComponent<platform::AnimController>();
        mp->platform = deck->ref();
        mp->rouundPlatform = turn.ref();
        mp->startPosition = start.ref();
        mp->EndPosition = end->ref();
        mp->barrierAnim = barrier->ref<platform::AnimController>();
        mp->movementSpeed = 2.0f;
        mp->rotationSpeed = 1.0f;
        car = &t.engine.createObject("car").addComponent<platform::RigidBody>();
        // A frame of no length runs the component's start, which puts the deck on its start
        // station, without using up any travel time.
        t.frames(1, 0);
    }
    // The player's handling: the car is on.
    void carOn() {
        // The body is set before the flag, so the platform has a car to act on by the time it sees
        // moveNow.
        mp->rb = car->ref<platform::RigidBody>();
        mp->moveNow = true;
    }
    float z() const { return deck->position().z; }
};

TEST(MovingPlatform, StartsOnItsStartStation) {
    Platform p;
    EXPECT_EQ(p.deck->position(), glm::vec3(0));
}

// The first frame and the 1.45 s after it make 1.46 s, just short of the delay, and 0.1 s more
// passes it. The 10 units then take 5 s at 2 per second, so 6 s leaves time in which an overshoot
// would show.
TEST(MovingPlatform, TravelsOneAndAHalfSecondsAfterTheCarIsOnAndFreesItOnArrival) {
    Platform p;
    p.carOn();
    p.t.frames(1, 0.01);
    EXPECT_TRUE(p.car->kinematic()) << "carried without physics";
    EXPECT_FALSE(p.barrier->getBool("down"));
    p.t.engine.run(1.45, 0.05);
    EXPECT_FALSE(p.mp->movePlatform);
    EXPECT_EQ(p.z(), 0.0f);
    p.t.engine.run(0.1, 0.05);
    EXPECT_TRUE(p.mp->movePlatform);
    p.t.engine.run(6.0, 0.05);
    EXPECT_EQ(p.z(), 10.0f) << "no overshoot";
    EXPECT_FALSE(p.mp->away());
    EXPECT_TRUE(p.barrier->getBool("down"));
    EXPECT_FALSE(p.car->kinematic()) << "the car can drive off";
    EXPECT_TRUE(p.car->interpolate());
}

// away() covers two conditions, the deck's place and the turntable's yaw, and the car is not freed
// until both are met. The deck is there after 1.5 s of delay and 5 s of travel, so at 8 s only the
// yaw is open; the long second run gives the slow turntable time to come within 5 degrees.
TEST(MovingPlatform, StaysAwayWhileTheTurntableIsMoreThanFiveDegreesShort) {
    Platform p(90.0f);
    p.mp->rotationSpeed = 0.05f;  // a slow turntable
    p.carOn();
    p.t.engine.run(8.0, 0.05);
    ASSERT_EQ(p.z(), 10.0f);
    EXPECT_TRUE(p.mp->away()) << "the deck is there, the turntable is not";
    EXPECT_TRUE(p.car->kinematic());
    EXPECT_FALSE(p.barrier->getBool("down"));
    p.t.engine.run(120.0, 0.05);
    EXPECT_FALSE(p.mp->away());
    EXPECT_FALSE(p.car->kinematic());
}

TEST(MovingPlatform, YawPastTheEndCountsAsArrived) {
    Platform p(10.0f);
    p.mp->rouundPlatform.get()->setRotation(platform::eulerDegrees(0, 40, 0));
    p.mp->start();  // the turntable takes the start's angles again
    p.carOn();
    // Long enough for the delay and the 5 s trip, so the turntable is the only part that could
    // still count as away.
    p.t.engine.run(8.0, 0.05);
    // Eased from 0 toward 10: within 5 degrees it has arrived.
    EXPECT_FALSE(p.mp->away());
}

// Calls made while the car is on arrive 1.5 s later and are not cancelled when it leaves. The last
// ones, from 2.0 s, arrive at 3.5 s: at 3.4 s movePlatform is still raised, at 3.6 s it is down,
// and the deck goes home after that.
TEST(MovingPlatform, PendingCallsStillArriveAfterTheCarIsOff) {
    Platform p;
    p.carOn();
    p.t.engine.run(2.0, 0.05);  // travelling since 1.5 s
    const float reached = p.z();
    ASSERT_GT(reached, 0.0f);
    p.mp->moveNow = false;  // respawned
    p.t.engine.run(1.4, 0.05);
    EXPECT_TRUE(p.mp->movePlatform) << "the \"up\" calls from while the car was on";
    EXPECT_EQ(p.z(), reached) << "held while the last of them arrive";
    EXPECT_TRUE(p.barrier->getBool("down"));
    // The car is released as soon as it is off and does not have to wait for the deck's return.
    EXPECT_FALSE(p.car->kinematic());
    p.t.engine.run(0.2, 0.05);
    EXPECT_FALSE(p.mp->movePlatform);
    p.t.engine.run(0.5, 0.05);
    EXPECT_LT(p.z(), reached) << "returning to the start";
    p.t.engine.run(10.0, 0.05);
    EXPECT_EQ(p.z(), 0.0f);
}

// The car is on from 0 to 1.0 s, so its delayed calls arrive between 1.5 and 2.5 s, when it has
// already gone. The flag is up at 1.6 s and down again by 3.1 s, and the deck is still at its
// start station.
TEST(MovingPlatform, OnAndOffWithinTheDelayStillRaisesMovePlatformOnce) {
    Platform p;
    p.carOn();
    p.t.engine.run(1.0, 0.05);
    p.mp->moveNow = false;
    p.t.engine.run(0.6, 0.05);
    EXPECT_TRUE(p.mp->movePlatform) << "an \"up\" from while the car was on arrived";
    p.t.engine.run(1.5, 0.05);
    EXPECT_FALSE(p.mp->movePlatform);
    EXPECT_EQ(p.z(), 0.0f);
}

TEST(Rotate, SpinsAndSlidesInOneFrameAndGoesBackWhenDisabled) {
    testing_support::TestEngine t;
    auto& o = t.engine.createObject("sign");
    o.setPosition({1, 0, 2});
    o.setRotation(platform::eulerDegrees(0, 90, 0));
    auto& r = o.addComponent<parkline::Rotate>();
    r.rotate = true;
    r.Translate = true;
    r.rotationAxis = parkline::Rotate::Axis::y;
    r.direction = parkline::Rotate::Direction::z;
    r.RotationSpeed = 40;
    r.directionSpeeed = 8;
    // A frame of no length comes first, so that the component has started and holds the original
    // pose before anything moves.
    t.frames(1, 0);
    t.frames(1, 0.25);
    const glm::vec3 ahead = o.rotation() * glm::vec3(0, 0, 1);
    // 40 degrees per second for 0.25 s adds 10 to the starting yaw of 90.
    EXPECT_NEAR(glm::degrees(std::atan2(ahead.x, ahead.z)), 100.0f, 1e-3);
    // Slid 2 along its own forward, which already pointed along +x (and turned).
    EXPECT_NEAR(glm::distance(o.position(), glm::vec3(1, 0, 2)), 2.0f, 1e-4);
    // Leaves room for either order within the frame: sliding before the turn ends at x 3, sliding
    // after it at about 2.97.
    EXPECT_GT(o.position().x, 2.9f);
    r.setEnabled(false);
    EXPECT_EQ(o.position(), glm::vec3(1, 0, 2));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o.rotation(), platform::eulerDegrees(0, 90, 0))), 1.0f, 1e-5);
}

// The value 7 matches no axis. With rotate switched on for 1.5 s the rotation must stay exactly
// the identity, so it is compared without a tolerance.
TEST(Rotate, AnUnknownAxisSpinsNothing) {
    testing_support::TestEngine t;
    auto& o = t.engine.createObject("sign");
    auto& r = o.addComponent<parkline::Rotate>();
    r.rotate = true;
    r.rotationAxis = static_cast<parkline::Rotate::Axis>(7);
    t.frames(3, 0.5);
    EXPECT_EQ(o.rotation(), glm::quat(1, 0, 0, 0));
}

// Sets the number and position and leaves the rest at its defaults, which is enough for problem().
// LevelAssetLoader::check() wants a valid rotation and scale too, which the unit() helper adds.
parkline::ScriptableLevel::Data rec(int32_t n, glm::vec3 at = {}) {
    parkline::ScriptableLevel::Data d;
    d.modelNumber = n;
    d.position = at;
    return d;
}

TEST(MechanismRecords, RefusesMechanismsWithoutTheirStations) {
    struct Case {
        std::vector<parkline::ScriptableLevel::Data> records;
        std::string problem;
    };
    // An empty string means no problem. Two stations at one place are refused for an elevator but
    // allowed for a moving platform. In the last case the end station at record 2 belongs to the
    // first platform and does not count for the second one at record 3.
    const Case cases[] = {
        {{rec(385), rec(386), rec(387, {0, 3, 0})}, ""},
        {{rec(380), rec(381), rec(382)}, ""},  // a turntable that only turns
        {{rec(385), rec(386)}, "record 0: elevator (385) without its upper station (387)"},
        {{rec(385), rec(386), rec(387)},
         "record 0: elevator whose two stations are at the same place"},
        {{rec(390)}, "record 0: moving platform (390) without its start station (381)"},
        {{rec(380), rec(381), rec(382), rec(380), rec(381)},
         "record 3: moving platform (380) without its end station (382)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parkline::MechanismRecords::problem({c.records}), c.problem);
}

}  // namespace

namespace {

// Sends mechanism faults through the full level check, which must put the file's name in front of
// the message. Record 0 is a parking bay, so the mechanisms count from record 1.
TEST(MechanismRecords, ALevelWithABadMechanismIsRefusedNamingTheFile) {
    parkline::TemplateCatalogue catalogue;
    for (int n : {42, 380, 381, 382, 385, 386, 387})
        catalogue.add(n, "t" + std::to_string(n), [](platform::GameObject&) {});
    // Adds a unit rotation and a scale of 1, so that the stations are the one thing left to
    // refuse.
    auto unit = [](int32_t n, glm::vec3 at = {}) {
        auto d = rec(n, at);
        d.rotation = glm::quat(1, 0, 0, 0);
        d.scale = glm::vec3(1);
        return d;
    };
    auto r = parkline::LevelAssetLoader::check({{unit(42), unit(380), unit(381)}}, "levels/x.json",
                                               catalogue, false);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error,
              "levels/x.json: record 1: moving platform (380) without its end station (382)");
    // This level has its lower station before the elevator and no upper station at all; the order
    // is what gets reported.
    r = parkline::LevelAssetLoader::check({{unit(42), unit(386), unit(385)}}, "levels/y.json",
                                          catalogue, false);
    EXPECT_EQ(r.error,
              "levels/y.json: record 1: elevator lower station (386) before any elevator (385)");
    // The same kinds of record in the right order, with the upper station 3 above the lower one,
    // are accepted.
    EXPECT_TRUE(
        parkline::LevelAssetLoader::check({{unit(42), unit(385), unit(386), unit(387, {0, 3, 0})}},
                                          "levels/z.json", catalogue, false));
}

}  // namespace
