/*
 * Runs small scenery components inside a TestEngine: a test builds its objects, moves game time on
 * with runTo or frames, and then reads the state the objects ended up in. Timed behaviour is
 * sampled a little before and a little after the moment of change, so the checks do not hang on
 * one exact frame. Fields a component needs when it wakes are set inside construct or while its
 * object is hidden. Settings such as Quality are written before the lights are built or shown
 * again.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/log/Log.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "world/AnimController.h"
#include "world/DisableAfterDelay.h"
#include "world/FollowTruck.h"
#include "world/coneScript.h"
#include "world/lookatcamera.h"
#include "world/policeLightsControl.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct PoliceLights {
    GameObject* root;
    GameObject* blue;
    GameObject* red;
};

// Built as content builds it: the tree wakes up once it is complete.
PoliceLights makeLights(TestEngine& t) {
    // The lamp references are set after addComponent. That works because construct holds back
    // waking until the lambda has ended; otherwise the component would wake with both still empty.
    PoliceLights l{};
    t.engine.construct([&] {
        l.root = &t.engine.createObject("policeCar");
        l.blue = &t.engine.createObject("blue", l.root);
        l.red = &t.engine.createObject("red", l.root);
        auto& c = l.root->addComponent<parkline::policeLightsControl>();
        c.BlueLights = l.blue->ref();
        c.RedLights = l.red->ref();
    });
    return l;
}

}  // namespace

TEST(policeLightsControl, HighQualityAlternatesBlueAndRedEveryThreeTenths) {
    TestEngine t;
    state::keys::Quality.write(t.prefs, 2);
    PoliceLights l = makeLights(t);
    // The lamps swap at multiples of 0.3 s: blue from 0, red from 0.3, blue from 0.6, red from 0.9
    // and blue again from 1.2. Each row lies 0.05 s from a swap, except the one at 0.
    const struct {
        double at;
        bool blue;
    } table[] = {{0.0, true},  {0.25, true},  {0.35, false}, {0.55, false},
                 {0.65, true}, {0.95, false}, {1.25, true}};
    for (const auto& row : table) {
        t.runTo(row.at);
        EXPECT_EQ(l.blue->activeSelf(), row.blue) << "at " << row.at;
        EXPECT_EQ(l.red->activeSelf(), !row.blue) << "at " << row.at;
    }
}

TEST(policeLightsControl, StaysDarkAtQualityOneOrBelow) {
    for (int quality : {0, 1}) {
        // A new engine for each quality keeps the settings and lamp states of one pass out of the
        // next.
        TestEngine t;
        state::keys::Quality.write(t.prefs, quality);
        PoliceLights l = makeLights(t);
        for (double at : {0.0, 0.35, 0.65, 2.0}) {
            t.runTo(at);
            EXPECT_FALSE(l.blue->activeSelf()) << quality << " at " << at;
            EXPECT_FALSE(l.red->activeSelf()) << quality << " at " << at;
        }
    }
}

TEST(policeLightsControl, HidingEndsTheFlashAndShowingChecksQualityAnew) {
    TestEngine t;
    state::keys::Quality.write(t.prefs, 2);
    PoliceLights l = makeLights(t);
    t.runTo(0.4);
    ASSERT_TRUE(l.red->activeSelf());
    l.root->setActive(false);
    t.runTo(1.0);
    // activeSelf reads the lamp's own switch, not its parent's, so red still counts as on although
    // the whole car is hidden.
    EXPECT_TRUE(l.red->activeSelf()) << "frozen while hidden";
    EXPECT_FALSE(l.blue->activeSelf());
    state::keys::Quality.write(t.prefs, 1);
    l.root->setActive(true);
    t.runTo(2.0);
    // Red was left on when the car was hidden, so showing the car at low quality has to switch it
    // off and not merely skip the flashing.
    EXPECT_FALSE(l.blue->activeSelf());
    EXPECT_FALSE(l.red->activeSelf());
}

TEST(DisableAfterDelay, HidesTimerSecondsAfterEachShowing) {
    TestEngine t;
    auto& o = t.engine.createObject("popup");
    o.addComponent<parkline::DisableAfterDelay>();
    // The timer keeps its default of 1 s, and the two checks lie on either side of it.
    t.runTo(0.95);
    EXPECT_TRUE(o.activeSelf());
    t.runTo(1.05);
    EXPECT_FALSE(o.activeSelf());
}

TEST(DisableAfterDelay, HiddenEarlyAndShownAgainRestartsItsWait) {
    TestEngine t;
    auto& o = t.engine.createObject("popup");
    o.addComponent<parkline::DisableAfterDelay>().timer = 2;
    t.runTo(1.0);
    o.setActive(false);
    t.runTo(1.5);
    o.setActive(true);
    // Taken from the clock, so the checks below hold even if runTo does not stop at exactly 1.5.
    // With a timer of 2 the object must hide about 3.5 s into the test.
    const double shown = t.engine.clock().time();
    t.runTo(2.5);  // the first wait would have ended at 2.0
    EXPECT_TRUE(o.activeSelf());
    t.runTo(shown + 1.95);
    EXPECT_TRUE(o.activeSelf());
    t.runTo(shown + 2.05);
    EXPECT_FALSE(o.activeSelf());
}

TEST(coneScript, EachPlaceholderSpawnsTheModelUnderItselfKeepingItsPose) {
    TestEngine t;
    auto asset = std::make_shared<parkline::Cone>();
    // The template lifts its own root by 0.5, which lets the test tell a kept pose from one reset
    // to the placeholder's.
    asset->ConeModel = {"ConeModel", [](GameObject& root) {
                            root.setLocalPosition({0, 0.5f, 0});
                            root.engine().createObject("coneMesh", &root);
                        }};
    GameObject* spots[2];
    for (int i = 0; i < 2; ++i) {
        t.engine.construct([&] {
            auto& p = t.engine.createObject("cone" + std::to_string(i));
            p.setPosition({10.0f * i, 0, 3});
            // Set inside construct, so the asset is there by the time the component wakes and
            // spawns.
            p.addComponent<parkline::coneScript>().cone = asset;
            spots[i] = &p;
        });
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(spots[i]->childCount(), 1u);
        GameObject* model = spots[i]->child(0);
        EXPECT_EQ(model->name(), "ConeModel");
        EXPECT_NE(model->findChild("coneMesh"), nullptr);
        // The placeholder's position plus the model's own offset: for the second cone (10, 0, 3)
        // and (0, 0.5, 0) give (10, 0.5, 3).
        const glm::vec3 p = model->position();
        EXPECT_FLOAT_EQ(p.x, 10.0f * i);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
    }
    EXPECT_EQ(asset->transform.get(), spots[1]) << "the last cone to spawn wrote the anchor";
}

TEST(coneScript, MissingAssetIsReportedByObjectName) {
    TestEngine t;
    // Starts before the placeholder exists, so an error logged while it wakes is captured too.
    LogCapture log;
    auto& p = t.engine.createObject("cone7");
    p.addComponent<parkline::coneScript>();
    t.frames(1);
    EXPECT_EQ(p.childCount(), 0u);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Cone placeholder \"cone7\" has no cone model to spawn"));
}

TEST(AnimController, TakesTheObjectsOwnAnimatorUnlessGivenOne) {
    TestEngine t;
    auto& barrier = t.engine.createObject("barrier");
    auto& own = barrier.addComponent<platform::AnimController>();
    // The object is active, so the marker wakes as soon as it is added; the animator has to be on
    // the object before that.
    auto& marker = barrier.addComponent<parkline::AnimController>();
    EXPECT_EQ(marker.anim.get(), &own);

    auto& other = t.engine.createObject("arm").addComponent<platform::AnimController>();
    auto& gate = t.engine.createObject("gate");
    // Hiding the object first puts off waking, which leaves time to set anim by hand. Showing it
    // then runs awake with the field already filled.
    gate.setActive(false);
    auto& given = gate.addComponent<parkline::AnimController>();
    given.anim = other.ref<platform::AnimController>();
    gate.setActive(true);
    EXPECT_EQ(given.anim.get(), &other);
}

TEST(lookatcamera, FacesTheMainCameraAfterUpdates) {
    TestEngine t;
    auto& cam = t.engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({5, 0, 0});
    auto& label = t.engine.createObject("label");
    label.addComponent<parkline::lookatcamera>();
    t.frames(1);
    // The label stands at the origin, so a camera at (5, 0, 0) means a forward of +X, and one at
    // (0, 0, -5) means -Z.
    const glm::vec3 f = label.forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
    cam.setPosition({0, 0, -5});
    t.frames(1);
    EXPECT_NEAR(label.forward().z, -1.0f, 1e-4f);
}

TEST(FollowTruck, CopiesTheTargetsWorldPoseIntoItsLocalPose) {
    TestEngine t;
    auto& truckParent = t.engine.createObject("convoy");
    truckParent.setPosition({1, 0, 0});
    auto& truck = t.engine.createObject("truck", &truckParent);
    truck.setLocalPosition({0, 0, 4});
    truck.setLocalRotation(eulerDegrees(0, 30, 0));
    auto& holder = t.engine.createObject("holder");
    holder.setPosition({0, 9, 0});
    auto& rider = t.engine.createObject("rider", &holder);
    rider.addComponent<parkline::FollowTruck>().Target = truck.ref();
    t.frames(1);
    // The convoy's (1, 0, 0) and the truck's own (0, 0, 4) make a world position of (1, 0, 4). The
    // rider takes it as its local position, without allowing for the holder at height 9.
    EXPECT_FLOAT_EQ(rider.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(rider.localPosition().z, 4.0f);
    EXPECT_NEAR(toEulerDegrees(rider.localRotation()).y, 30.0f, 1e-3f);
}
