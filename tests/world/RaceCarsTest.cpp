// The opponent and traffic cars' driving scheme, stepped by hand: speed
// easing, instant stops, brake lights, wheel spin, see-through looks, the
// finish line and the traffic release.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshView.h"
#include "platform/spline/SplineFollower.h"
#include "tests/platform/TestEngine.h"
#include "world/AIController.h"
#include "world/TrafficController.h"

namespace {

using platform::GameObject;

// The level controller as the race cars see it, recording what they say.
struct RaceRecorder : platform::Component, parkline::RaceController {
    int starts = 0;
    std::vector<bool> arrivals;
    bool position1st = true;
    platform::Ref<platform::SplineFollower> follower;
    void startRace() override { ++starts; }
    void checkposition(bool player) override {
        arrivals.push_back(player);
        // Only an arrival that is not the player's costs first place; a player's arrival is
        // recorded and leaves the flag alone.
        if (!player) position1st = false;
    }
    void setPosition1st(bool first) override { position1st = first; }
    platform::SplineFollower* raceFollower() const override { return follower.get(); }
};

// Makes a contact that carries nothing but a tag, so the trigger handlers can be called directly
// without any physics.
platform::Contact touching(const char* tag) {
    platform::Contact c;
    c.otherTag = tag;
    return c;
}

// A race car with two renderers sharing one material, four wheels, two
// brake lights and a see-through material.
template <class Car>
struct CarScene {
    // The engine owns the objects behind the raw pointers below, so those pointers are good only
    // as long as the scene lives.
    testing_support::TestEngine t;
    RaceRecorder* race = nullptr;
    platform::SplineFollower* follower = nullptr;
    Car* car = nullptr;
    std::shared_ptr<platform::Material> shared = std::make_shared<platform::Material>("paint");
    std::shared_ptr<platform::Material> glass = std::make_shared<platform::Material>("fadingmat");

    CarScene() {
        race = &t.engine.createObject("gm").addComponent<RaceRecorder>();
        t.engine.construct([&] {
            GameObject& root = t.engine.createObject("car");
            follower = &root.addComponent<platform::SplineFollower>();
            car = &root.addComponent<Car>();
            car->Body = t.engine.createObject("Body", &root).ref();
            for (int i = 0; i < 2; ++i) {
                auto& part = t.engine.createObject("part" + std::to_string(i), &root);
                car->mrenderer.push_back(part.addComponent<platform::MeshView>(nullptr, shared)
                                             .template ref<platform::MeshView>());
            }
            for (int i = 0; i < 4; ++i)
                car->Wheel.push_back(t.engine.createObject("wheel", &root).ref());
            for (int i = 0; i < 2; ++i) {
                auto& light = t.engine.createObject("brakeLight", &root);
                // Hidden from the start, so any light counted later was switched on by the car.
                light.setActive(false);
                car->brakeLights.push_back(light.ref());
            }
            car->fadingmat = glass;
        });
        // The race hands out the follower that sits on the car itself, so a car that asks the race
        // and one that looks on its own object reach the same one.
        race->follower = follower->template ref<platform::SplineFollower>();
        t.frames(0);
    }
    // Each active flag adds 0 or 1, so the result runs from 0 to 2.
    int lightsShown() const {
        int n = 0;
        for (auto& l : car->brakeLights)
            n += l.get()->activeSelf();
        return n;
    }
};

using OpponentScene = CarScene<parkline::AIController>;
using TrafficScene = CarScene<parkline::TrafficController>;

TEST(PathCar, EasesTowardCruisingSpeedAndCatchesUpInOneLongFrame) {
    struct Case {
        float dt;
        int frames;
        float speed;
    };
    // Each move closes a share of the gap to 5.2, and at 1/60 s that share is 0.1. The first frame
    // gives 0.52, the second 0.52 + 0.1 x 4.68 = 0.988. At 0.5 s the share would be 3, so it has
    // to be capped at 1 or the car would shoot past its cruising speed to 15.6.
    const Case cases[] = {
        {1.0f / 60, 1, 0.52f},
        {1.0f / 60, 2, 0.988f},
        {1.0f / 6, 1, 5.2f},  // dt x speedeffect reaches 1
        {0.5f, 1, 5.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.dt << " s");
        OpponentScene s;
        for (int i = 0; i < c.frames; ++i)
            s.car->Move(c.dt);
        EXPECT_NEAR(s.car->currentSpeed, c.speed, 1e-4);
        EXPECT_NEAR(s.follower->followSpeed, c.speed, 1e-4) << "the follower gets the speed";
    }
}

TEST(PathCar, BrakesStopAtOnceWithLightsOnlyWhenUsed) {
    for (bool useLights : {false, true}) {
        SCOPED_TRACE(useLights ? "brake lights used" : "brake lights not used");
        OpponentScene s;
        s.car->useBrakeLights = useLights;
        // After 30 frames a share of 0.9^30, about 0.04, of the gap is left. The speed is then
        // near 4.98, so the stop below starts from real motion.
        for (int i = 0; i < 30; ++i)
            s.car->Move(1.0f / 60);
        ASSERT_GT(s.car->currentSpeed, 4.0f);
        s.car->ApplyBrakes = true;
        // Braking skips the easing: a single move takes both the car and its follower to exactly
        // zero.
        s.car->Move(1.0f / 60);
        EXPECT_EQ(s.car->currentSpeed, 0.0f);
        EXPECT_EQ(s.follower->followSpeed, 0.0f);
        EXPECT_EQ(s.lightsShown(), useLights ? 2 : 0);
        s.car->ApplyBrakes = false;
        s.car->Move(1.0f / 60);
        EXPECT_EQ(s.lightsShown(), 0) << "driving hides them";
    }
}

TEST(PathCar, WheelsTurnWithLastFramesSpinAndKeepItWhileStanding) {
    OpponentScene s;
    const glm::quat before = s.car->Wheel[0].get()->localRotation();
    // A move turns the wheels with the spin rate left by the previous one and only then raises the
    // rate. The rate starts at 0, so the first move leaves the wheels where they were.
    s.car->Move(1.0f / 60);
    EXPECT_EQ(s.car->Wheel[0].get()->localRotation(), before) << "first moving frame";
    // 0.52 of the gap to 5.2 closed: spin 0 + 5.2 x 0.52.
    EXPECT_NEAR(s.car->WheelRotatingSpeed, 5.2f * 0.52f, 1e-4);
    // Copied before the next move, because that move turns the wheels by this value and then
    // changes it.
    const float spin = s.car->WheelRotatingSpeed;
    s.car->Move(1.0f / 60);
    const float turned = glm::degrees(glm::angle(s.car->Wheel[3].get()->localRotation()));
    // The turn in degrees is spin x 100 x dt: 2.704 x 100 / 60 gives about 4.51.
    EXPECT_NEAR(turned, spin * 100.0f / 60.0f, 1e-2);
    s.car->ApplyBrakes = true;
    const float kept = s.car->WheelRotatingSpeed;
    const glm::quat standing = s.car->Wheel[3].get()->localRotation();
    s.car->Move(1.0f / 60);
    EXPECT_EQ(s.car->Wheel[3].get()->localRotation(), standing);
    EXPECT_EQ(s.car->WheelRotatingSpeed, kept) << "a standing car keeps its spin rate";
}

TEST(PathCar, IgnoreVolumesTurnItSeeThroughAndEachRendererGetsItsOwnBack) {
    OpponentScene s;
    auto* a = s.car->mrenderer[0].get();
    auto* b = s.car->mrenderer[1].get();
    // One saved material per renderer, in the same order, is what lets each renderer get its own
    // back on leaving the volume.
    ASSERT_EQ(s.car->realmaterials.size(), 2u);
    EXPECT_NE(a->material, s.shared) << "a material instance of the car's own";
    EXPECT_NE(a->material, b->material) << "renderers no longer share one";
    // Keeps hold of the two instances, since the renderers point at the see-through material while
    // the car is inside the volume.
    const auto ownA = a->material, ownB = b->material;
    s.car->onTriggerEnter(touching("ignore"));
    EXPECT_EQ(a->material, s.glass);
    EXPECT_EQ(b->material, s.glass);
    s.car->onTriggerExit(touching("ignore"));
    EXPECT_EQ(a->material, ownA);
    EXPECT_EQ(b->material, ownB);
    // Recolouring one part must reach neither the other part nor the material they were both built
    // with, which other cars could be using.
    ownA->color = {0, 1, 0, 1};
    EXPECT_NE(ownB->color, ownA->color);
    EXPECT_NE(s.shared->color, ownA->color);
}

TEST(PathCar, FacesBackwardsOnlyForTheOtherDirection) {
    OpponentScene s;
    s.car->dir(true);
    EXPECT_EQ(s.car->Body.get()->localRotation(), glm::quat(1, 0, 0, 0));
    s.car->dir(false);
    // Compares where the body's forward axis ends up instead of the quaternion, because q and -q
    // stand for the same rotation.
    const glm::vec3 ahead = s.car->Body.get()->localRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(ahead, glm::vec3(0, 0, -1)), 0.0f, 1e-5)
        << "turned round (0, 180, 0)";
}

TEST(PathCar, FinishLineStopsTheCarAndTellsTheRaceByKind) {
    {
        // Each kind gets a scene of its own, so the first car's finish cannot clear the flag that
        // the second one is checked against.
        OpponentScene s;
        s.car->onTriggerEnter(touching("linefinish"));
        EXPECT_TRUE(s.car->ApplyBrakes);
        EXPECT_TRUE(s.car->finished);
        EXPECT_FALSE(s.race->position1st) << "the opponent clears it directly";
        EXPECT_TRUE(s.race->arrivals.empty());
    }
    {
        TrafficScene s;
        // Cleared first, so that the brakes found on afterwards were put on by the finish line.
        s.car->ApplyBrakes = false;
        s.car->onTriggerEnter(touching("linefinish"));
        EXPECT_TRUE(s.car->ApplyBrakes);
        EXPECT_TRUE(s.car->finished);
        // The single false means "not the player". The recorder's checkposition then clears first
        // place, whereas the opponent clears it without reporting an arrival.
        EXPECT_EQ(s.race->arrivals, std::vector<bool>{false}) << "traffic reports an arrival";
        EXPECT_FALSE(s.race->position1st);
    }
}

TEST(TrafficController, DrivesItsOwnFollower) {
    TrafficScene s;
    // With the race's reference gone, the car can still drive only if it holds the follower on its
    // own object.
    s.race->follower.reset();
    EXPECT_EQ(s.car->Follower.get(), s.follower);
    s.car->ApplyBrakes = false;
    s.car->Move(1.0f / 60);
    EXPECT_NEAR(s.follower->followSpeed, 0.52f, 1e-4);
}

TEST(TrafficController, StartMovingIsRetriedEveryThreeSecondsWhileColliding) {
    TrafficScene s;
    s.car->ApplyBrakes = true;
    s.car->Colliding = true;
    s.car->StartMoving();
    for (int retry = 0; retry < 3; ++retry) {
        EXPECT_TRUE(s.car->isInvoking("StartMoving"));
        // The two runs add up to the 3 seconds of one retry. The brakes are still on at 2.9 s, and
        // the retry at 3.0 s finds the car colliding and schedules itself again, which is what the
        // check at the top of the next pass sees.
        s.t.engine.run(2.9);
        EXPECT_TRUE(s.car->ApplyBrakes);
        s.t.engine.run(0.1);
    }
    EXPECT_TRUE(s.car->ApplyBrakes) << "never released while colliding";
    // Ending the collision does not release the brakes by itself; the car waits for the pending
    // retry, up to 3 seconds.
    s.car->Colliding = false;
    s.t.engine.run(3.0);
    EXPECT_FALSE(s.car->ApplyBrakes) << "the next retry releases it";
    EXPECT_FALSE(s.car->isInvoking("StartMoving"));
}

TEST(TrafficController, StartMovingReleasesAtOnceWhenClear) {
    TrafficScene s;
    s.car->ApplyBrakes = true;
    s.car->StartMoving();
    EXPECT_FALSE(s.car->ApplyBrakes);
    // A release at once must leave no retry behind, or it could take the brakes off later, when
    // they are on for another reason.
    EXPECT_FALSE(s.car->isInvoking("StartMoving"));
}

}  // namespace
