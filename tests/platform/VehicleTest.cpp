/*
 * Drives a simulated car and checks its trigger zones, collisions, speed limit, steering, gears,
 * stability, wheel camber and error messages. Drive builds the scene, lets the car settle and
 * offers ways to step time; tests set the shared DrivingControls and the car's own limits, then
 * step until a place or time is reached. TouchTracker sits on the car and records each contact by
 * tag, so a test can ask both what is touched now and how often it happened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/testsupport/DriveTestLevel.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/GearButton.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// 50 steps make one second, so steps(100) is 2 s of driving. The stay counts rely on one physics
// step per engine step.
constexpr double kStep = 1.0 / 50.0;

// What the car touches now, by tag, kept from enter and exit the way the
// game's player handler keeps it; plus a count of every notification.
struct TouchTracker : Component {
    // Counts contacts per tag, because several colliders may share one. An entry exists only while
    // its count is above zero.
    std::map<std::string, int> touching;
    std::map<std::string, int> enters, exits, stays, starts;
    std::map<std::string, uint64_t> enterStep, exitStep;
    uint64_t step() { return PhysicsWorld::of(engine()).stepCount(); }
    void onTriggerEnter(const Contact& c) override {
        const std::string tag(c.otherTag);
        ++touching[tag];
        ++enters[tag];
        enterStep[tag] = step();
    }
    void onTriggerExit(const Contact& c) override {
        const std::string tag(c.otherTag);
        // Without the erase a tag that was left would stay with a count of 0, and tags() and
        // touching.empty() would still report it.
        if (--touching[tag] == 0) touching.erase(tag);
        ++exits[tag];
        exitStep[tag] = step();
    }
    void onTriggerStay(const Contact& c) override { ++stays[std::string(c.otherTag)]; }
    void onCollisionStart(const Contact& c) override { ++starts[std::string(c.otherTag)]; }
    // The map keeps its keys sorted, so expected lists must be in alphabetical order.
    std::vector<std::string> tags() const {
        std::vector<std::string> out;
        for (auto& [t, n] : touching)
            out.push_back(t);
        return out;
    }
};

struct Drive {
    TestEngine t;
    // Declared after the engine it is taken from, since members are initialised in order of
    // declaration.
    DrivingControls& controls = DrivingControls::of(t.engine);
    DriveTestLevel level;
    TouchTracker* tracker = nullptr;

    // The test level, or a car alone on a long flat road starting at z.
    explicit Drive(bool longRoad = false, float z = 0) {
        if (longRoad) {
            GameObject& g = t.engine.createObject("Road");
            g.setLocalPosition({0, -0.5f, 0});
            // The box is 1 high and centred at y = -0.5, so its top is at y = 0. Along z it runs
            // from -300 to 300, which leaves 550 units ahead of a car started at -250.
            g.addComponent<BoxCollider>().setSize({400, 1, 600});
            level.car = &DriveTestLevel::buildCar(t.engine, Pose{{0, 0, z}});
            level.body = level.car->getComponent<RigidBody>();
            level.controller = level.car->getComponent<VehicleController>();
        } else {
            level = DriveTestLevel::build(t.engine);
        }
        tracker = &level.car->addComponent<TouchTracker>();
        // On by default in these tests because stop() holds the brake down; without it, braking at
        // a standstill would drive the car backwards.
        car().semiAutomaticGear = true;
        steps(25);  // settle on the suspension
    }
    VehicleController& car() { return *level.controller; }
    float z() const { return level.car->position().z; }
    void steps(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            // The callback runs before the step, so it sees the result of the step before, and the
            // state after the last step is not passed to it.
            if (each) each();
            t.engine.step(kStep);
        }
    }
    // Steps until `done` holds (or the time runs out); returns whether it did.
    bool until(double seconds, const std::function<bool()>& done) {
        // The condition is tested before each step and once more at the end, so reaching it on the
        // last step still counts. 5 s allows 250 steps.
        for (int i = 0; i < seconds / kStep; ++i) {
            if (done()) return true;
            t.engine.step(kStep);
        }
        return done();
    }
    void stop() {
        controls.gasPressed = false;
        controls.brakeInput = 1;
        // Gives up after 5 s without reporting it, so callers check the position afterwards where
        // it matters.
        until(5, [&] { return std::abs(car().speedKmh()) < 0.05f; });
        controls.brakeInput = 0;
    }
};

float tiltDegrees(const GameObject& o) {
    const glm::vec3 up = o.rotation() * glm::vec3(0, 1, 0);
    // Measures the angle between the car's up direction and the vertical, so pitch and roll both
    // count but heading does not. The clamp is needed because rounding can push up.y slightly
    // above 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

}  // namespace

TEST(Vehicle, DrivenThroughAZoneEntersOnceStaysEveryStepAndExitsOnce) {
    Drive d;
    d.car().maxSpeed = 20;
    d.controls.gasPressed = true;
    ASSERT_TRUE(d.until(20, [&] { return d.z() > 25; }));
    d.stop();
    TouchTracker& t = *d.tracker;
    for (const char* tag : {"finishline", "wrongpark"}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(t.enters[tag], 1);
        EXPECT_EQ(t.exits[tag], 1);
        // Stays are heard on the steps strictly between enter and exit. Entering at step 100 and
        // leaving at 105 gives stays at 101 to 104, which is 105 - 100 - 1 = 4.
        EXPECT_EQ(static_cast<uint64_t>(t.stays[tag]), t.exitStep[tag] - t.enterStep[tag] - 1);
    }
    // Zone (6 m) plus car (4.2 m) at about 20 km/h: close to two seconds inside.
    EXPECT_NEAR(double(t.exitStep["finishline"] - t.enterStep["finishline"]) * kStep,
                10.2 / (20 / 3.6), 0.4);
    EXPECT_TRUE(t.touching.empty());
    // Reading a missing tag with [] would add it to the map, so this holds only because the test
    // never looks a tag up in starts.
    EXPECT_TRUE(t.starts.empty());
}

TEST(Vehicle, StoppedInTheZoneOnTheLineThenBackedOffTouchesOnlyTheZone) {
    Drive d;
    // A low speed keeps the braking distance short enough to stop with the nose on the line.
    d.car().maxSpeed = 8;
    d.controls.gasPressed = true;
    ASSERT_TRUE(d.until(20, [&] { return d.z() > 13.0f; }));
    d.stop();
    ASSERT_GT(d.z(), 12.4f);  // the nose is on the line, the car in the zone
    EXPECT_EQ(d.tracker->tags(), (std::vector<std::string>{"finishline", "wrongpark"}));
    // Standing still it keeps hearing the zone every step.
    const int before = d.tracker->stays["finishline"];
    d.steps(20);
    EXPECT_EQ(d.tracker->stays["finishline"] - before, 20);

    GearButton& gear = d.t.engine.createObject("Gear").addComponent<GearButton>();
    gear.ChangeGear(1);
    d.controls.gasPressed = true;
    ASSERT_TRUE(d.until(10, [&] { return d.z() < 11.5f; }));
    d.stop();
    // Limits how far the car rolled back, so that it has left the line but not the zone.
    ASSERT_GT(d.z(), 7.5f);
    EXPECT_EQ(d.tracker->tags(), (std::vector<std::string>{"finishline"}));
    EXPECT_EQ(d.tracker->exits["wrongpark"], 1);
}

TEST(Vehicle, HittingAWallStartsOneCollisionWithTheWallsTag) {
    Drive d;
    d.car().maxSpeed = 20;
    d.controls.gasPressed = true;
    ASSERT_TRUE(d.until(20, [&] { return d.tracker->starts["wall"] > 0; }));
    d.stop();
    d.steps(200);  // resting against it
    EXPECT_EQ(d.tracker->starts["wall"], 1);
    // The lookups above add "wall" to the map in any case, so a size of 1 means that no other tag
    // was hit.
    EXPECT_EQ(d.tracker->starts.size(), 1u);  // the ground is never touched by the body
    EXPECT_LT(d.z(), 40.0f);
    EXPECT_LT(tiltDegrees(*d.level.car), 5.0f);
}

TEST(Vehicle, MaximumSpeedIsNotExceededOnALongStraight) {
    Drive d(true, -250);
    d.car().maxSpeed = 20;
    d.controls.gasPressed = true;
    float top = 0;
    d.steps(20 * 50, [&] {
        // Uses the length of the whole velocity, so sliding sideways counts too. The factor 3.6
        // turns m/s into km/h.
        top = std::max(top, glm::length(d.level.body->velocity()) * 3.6f);
        EXPECT_LE(d.car().engineRPM(), d.car().maxEngineRPM + 1e-3f);
        EXPECT_GE(d.car().engineRPM(), d.car().minEngineRPM - 1e-3f);
    });
    EXPECT_LE(top, 20.0f);
    EXPECT_GT(d.car().speedKmh(), 19.0f);
    // 20 km/h is about 5.6 m/s, or 111 m in 20 s; asking for 90 leaves room for speeding up.
    EXPECT_GT(d.z(), -250 + 90.0f);  // it really drove the straight
}

TEST(Vehicle, SteeringIsClampedToTheMaximumAngle) {
    struct Case {
        float angle;
        ControllerType type;
    };
    for (const Case& c :
         {Case{40, ControllerType::TouchButtons}, Case{55, ControllerType::SteeringWheel}}) {
        SCOPED_TRACE(c.angle);
        Drive d;
        // Starts from a different limit, so reaching 40 or 55 shows that resetSteering() put
        // resetSteerAngle into effect.
        d.car().maxSteerAngle = 10;
        d.car().resetSteerAngle = c.angle;
        d.car().resetSteering();
        d.car().maxSpeed = 10;
        d.controls.controllerType = c.type;
        if (c.type == ControllerType::SteeringWheel) {
            auto& wheel = d.t.engine.createObject("Wheel").addComponent<SteeringWheelControl>();
            wheel.press();
            wheel.setAngle(10000);  // far past full lock
        } else {
            d.controls.rightPressed = true;
        }
        d.controls.gasPressed = true;
        float most = 0;
        d.steps(100, [&] { most = std::max(most, d.car().steerAngle()); });
        // Equality checks both sides: the steering reaches the limit within the 2 s and never
        // passes it in the samples taken.
        EXPECT_FLOAT_EQ(most, c.angle);
        EXPECT_NEAR(d.car().wheel(WheelPosition::FrontLeft)->steerAngle(), c.angle, 1e-3f);
        EXPECT_NEAR(d.car().wheel(WheelPosition::RearRight)->steerAngle(), 0.0f, 1e-3f);
        // Steering right turns the car towards +X.
        EXPECT_GT(d.level.car->position().x, 0.5f);
    }
}

TEST(Vehicle, ReverseGearDrivesBackwards) {
    struct Case {
        const char* how;
        std::function<void(Drive&)> shift;
    };
    const std::vector<Case> cases = {
        {"gear button",
         [](Drive& d) {
             d.t.engine.createObject("Gear").addComponent<GearButton>().ChangeGear(1);
         }},
        {"G key",
         [](Drive& d) {
             // A press and a release make one shift, from drive to reverse.
             d.controls.keyChanged(DriveKey::Gear, true);
             d.controls.keyChanged(DriveKey::Gear, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Drive d;
        d.car().maxSpeed = 10;
        c.shift(d);
        EXPECT_EQ(d.car().gear(), 1);
        d.controls.keyChanged(DriveKey::Gas, true);
        d.steps(150);
        EXPECT_LT(d.z(), -2.0f);
        EXPECT_LT(d.car().speedKmh(), -1.0f);
        // Reverse is limited to half the forward limit.
        EXPECT_GE(d.car().speedKmh(), -d.car().maxSpeed * 0.5f - 0.01f);
    }
}

TEST(Vehicle, WithoutSemiAutomaticTheBrakeAtAStandstillReverses) {
    Drive d;
    d.car().semiAutomaticGear = false;
    d.controls.brakeInput = 1;
    // The car has already settled at rest, so any movement in these 2 s comes from the brake
    // alone.
    d.steps(100);
    EXPECT_LT(d.z(), -0.5f);
}

TEST(Vehicle, SharpTurnsAtSpeedDoNotRollTheCar) {
    Drive d(true, -250);
    d.car().maxSpeed = 60;
    d.car().maxSteerAngle = 55;
    d.controls.gasPressed = true;
    ASSERT_TRUE(d.until(20, [&] { return d.car().speedKmh() > 55; }));
    float worst = 0;
    d.controls.rightPressed = true;
    d.steps(250, [&] { worst = std::max(worst, tiltDegrees(*d.level.car)); });
    // Swapping straight from right to left while moving throws the weight across to the other
    // side, a harder case than one steady turn.
    d.controls.rightPressed = false;
    d.controls.leftPressed = true;
    d.steps(150, [&] { worst = std::max(worst, tiltDegrees(*d.level.car)); });
    EXPECT_LT(worst, 12.0f);
    // A NaN tilt would slip past the check above, since std::max keeps the old value when the
    // comparison with NaN is false. This catches a pose that has blown up.
    EXPECT_TRUE(d.level.car->worldPose().finite());
}

TEST(Vehicle, CamberTiltsTheVisualWheelTopInwardsAndWakesTheCar) {
    Drive d;
    d.car().setSleeping(true);
    for (int i = 0; i < 4; ++i)
        d.car().wheel(i)->camber = i < 2 ? -3.0f : -1.0f;
    d.car().setSleeping(false);
    for (int i = 0; i < 4; ++i)
        d.car().wheel(i)->alignCamber();
    EXPECT_FALSE(d.car().sleeping());
    auto topLean = [&](WheelPosition p) {
        const glm::vec3 up = d.car().wheel(p)->object().rotation() * glm::vec3(0, 1, 0);
        // The sideways part of a unit up vector is the sine of the lean. A camber of -3 must come
        // out as +3 on the left and -3 on the right, as inwards is the opposite direction there.
        return glm::degrees(std::asin(up.x));  // + leans towards +X
    };
    // Left wheels sit at -X: inwards is +X; right wheels the other way.
    EXPECT_NEAR(topLean(WheelPosition::FrontLeft), 3.0f, 0.05f);
    EXPECT_NEAR(topLean(WheelPosition::FrontRight), -3.0f, 0.05f);
    EXPECT_NEAR(topLean(WheelPosition::RearLeft), 1.0f, 0.05f);
    EXPECT_NEAR(topLean(WheelPosition::RearRight), -1.0f, 0.05f);
}

TEST(Vehicle, BadSetUpIsLoggedNamingTheCarAndDoesNotCrash) {
    struct Case {
        const char* name;
        std::function<void(Drive&)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"wheel index", [](Drive& d) { EXPECT_EQ(d.car().wheel(4), nullptr); },
         "VehicleController on \"Car\": wheel index 4 is out of range 0..3"},
        {"negative index", [](Drive& d) { EXPECT_EQ(d.car().wheel(-1), nullptr); },
         "VehicleController on \"Car\": wheel index -1 is out of range 0..3"},
        {"missing wheel", [](Drive& d) { d.car().wheels[2].reset(); },
         "VehicleController on \"Car\": wheel 2 is not set"},
        {"gear",
         [](Drive& d) { d.t.engine.createObject("G").addComponent<GearButton>().ChangeGear(3); },
         "Gear button \"G\": gear 3 is not 0 (drive) or 1 (reverse)"},
        {"no body", [](Drive& d) { d.t.engine.destroy(*d.level.body); },
         "VehicleController on \"Car\": needs a RigidBody on the same object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the car, so messages logged while it is built and settled are captured
        // too.
        LogCapture log;
        Drive d;
        c.spoil(d);
        d.controls.gasPressed = true;
        // Some cases only damage the car and log nothing themselves; their error has to come from
        // driving it afterwards.
        d.steps(50);
        EXPECT_TRUE(log.mentions(LogLevel::Error, c.message));
        EXPECT_TRUE(d.level.car->worldPose().finite());
    }
}
