/*
 * Checks how obstacles near the car bring up the parking camera, and how the camera button, the
 * direction switch and dragging change the views. The sensor lists the obstacles inside it and
 * reports to `gm`, which shows the parking camera at once but hides it only after a delay. That is
 * why tests compare the number of scheduled jobs and let 0.35 s pass before they expect the camera
 * to be gone. Most sensor tests call its trigger handlers directly; one moves a real wall through
 * the physics world instead.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "tests/play/HudFixture.h"

using namespace play_test;

namespace {

std::vector<ScriptableLevel> oneLevel() {
    return {parkingLevel(1)};
}

// A running level with the parking camera allowed ("frontCam" 0).
struct Running : HudScene {
    // The preference is written before startScene, so the level starts with it in place.
    explicit Running(int frontCam = 0) : HudScene({oneLevel()}) {
        t.prefs.setInt("frontCam", frontCam);
        startScene();
        untilRunning();
    }
};

}  // namespace

TEST(SensorScript, DetachesFromTheCarAndRidesOnItsTarget) {
    Running s;
    parkline::SensorScript& sensor = s.sensor();
    EXPECT_EQ(sensor.object().parent(), nullptr);
    s.car().setPosition({3, 0, 7});
    s.t.frames(1);
    const glm::vec3 p = sensor.object().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    // The front target lies 2.5 ahead of the car: 7 + 2.5 = 9.5. After the switch to the rear it
    // lies 2.5 behind: 7 - 2.5 = 4.5.
    EXPECT_NEAR(p.z, 9.5f, 1e-4f);
    s.gm->ChangeCamDirection(2);
    s.t.frames(1);
    EXPECT_NEAR(sensor.object().position().z, 4.5f, 1e-4f);
}

TEST(SensorScript, AWallAheadInThePhysicsWorldShowsTheParkingCameraUntilItIsGone) {
    HudScene s({oneLevel()});
    platform::PhysicsWorld::of(s.t.engine);
    s.t.prefs.setInt("frontCam", 0);
    s.startScene();
    s.untilRunning();
    GameObject& wall = s.t.engine.createObject("wall");
    wall.addComponent<platform::BoxCollider>().setSize({4, 2, 0.5f});
    // The sensor rides 2.5 ahead of the car, so a wall at 8 is clear of it, one at 3 overlaps it
    // and one at 12 is clear again. Ten frames after each move leave time for the contacts to be
    // noticed.
    wall.setPosition(s.car().position() + glm::vec3(0, 0.5f, 8));
    s.t.frames(10);
    EXPECT_TRUE(s.sensor().colliders.empty());
    EXPECT_FALSE(s.parkingCamera().activeSelf());
    wall.setPosition(s.car().position() + glm::vec3(0, 0.5f, 3));
    s.t.frames(10);
    EXPECT_EQ(s.sensor().colliders.size(), 1u);
    EXPECT_TRUE(s.parkingCamera().activeSelf());
    wall.setPosition(s.car().position() + glm::vec3(0, 0.5f, 12));
    s.t.frames(10);
    EXPECT_TRUE(s.sensor().colliders.empty());
    // The camera is still up at 0.2 s, as the ParkingCamera test below checks, and must be down by
    // 0.35 s.
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, SecondOfTwoWallsLeavingReportsNoDetectionOnce) {
    Running s;
    auto& a = s.wall("wallA");
    auto& b = s.wall("wallB");
    parkline::SensorScript& sensor = s.sensor();
    sensor.onTriggerStay(HudScene::contact(a));
    sensor.onTriggerStay(HudScene::contact(b));
    // A stay is repeated for as long as the contact lasts, so a wall already listed must not be
    // added again: three calls, two entries.
    sensor.onTriggerStay(HudScene::contact(a));
    ASSERT_EQ(sensor.colliders.size(), 2u);
    EXPECT_TRUE(s.parkingCamera().activeSelf());

    // Only the difference counts, since the level may have other jobs waiting.
    const size_t before = s.scheduled();
    sensor.onTriggerExit(HudScene::contact(a));
    EXPECT_EQ(s.scheduled(), before) << "the first wall leaving reports nothing";
    sensor.onTriggerExit(HudScene::contact(b));
    EXPECT_EQ(s.scheduled(), before + 1) << "one NoDetection, one hide scheduled";
    // b is no longer listed, so a repeated exit must not report again and schedule a second hide.
    sensor.onTriggerExit(HudScene::contact(b));
    EXPECT_EQ(s.scheduled(), before + 1);
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, CoinsLinesAndZonesAreNeverObstacles) {
    Running s;
    parkline::SensorScript& sensor = s.sensor();
    const size_t before = s.scheduled();
    for (const char* tag : {"ignore", "finishline", "wrongpark", "coins", "wrong", "platform",
                            "linefinish", "movingPlatform"}) {
        auto& c = s.wall(std::string("thing ") + tag, tag);
        sensor.onTriggerStay(HudScene::contact(c));
        sensor.onTriggerExit(HudScene::contact(c));
        EXPECT_TRUE(sensor.colliders.empty()) << tag;
    }
    // An unchanged count shows that the exits reported nothing either, although the list was empty
    // after each of them.
    EXPECT_EQ(s.scheduled(), before);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

// A bay's own volume and the camera's see-through volume are untagged triggers.
TEST(SensorScript, UntaggedTriggerVolumesAreNotObstacles) {
    Running s;
    parkline::SensorScript& sensor = s.sensor();
    auto& volume = s.wall("parkingcol");
    // Apart from its name, only the trigger flag sets this one apart from the walls that do get
    // listed.
    volume.setTrigger(true);
    sensor.onTriggerStay(HudScene::contact(volume));
    EXPECT_TRUE(sensor.colliders.empty());
    s.seconds(0.5);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, ItsOwnCarIsNoObstacle) {
    Running s;
    // The collider sits on a child of the car, so comparing its object with the car itself would
    // not be enough to recognise it.
    GameObject& body = s.t.engine.createObject("body", &s.car());
    auto& chassis = body.addComponent<platform::BoxCollider>();
    s.sensor().onTriggerStay(HudScene::contact(chassis));
    EXPECT_TRUE(s.sensor().colliders.empty());
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, ARefreshedListReportsNothingWhenTheOldObstacleLeaves) {
    Running s;
    auto& a = s.wall("wallA");
    s.sensor().onTriggerStay(HudScene::contact(a));
    s.sensor().RefreshColliders();
    // Taken after the refresh, so the check covers only the exit: a collider that is no longer
    // listed must not cause a report.
    const size_t before = s.scheduled();
    s.sensor().onTriggerExit(HudScene::contact(a));
    EXPECT_EQ(s.scheduled(), before);
}

TEST(SensorScript, AfterCompletionObstaclesAreListedButNotReported) {
    Running s;
    s.stayInBay(0);
    ASSERT_TRUE(s.gm->MissionCompleted);
    auto& a = s.wall("wallA");
    s.sensor().onTriggerStay(HudScene::contact(a));
    EXPECT_EQ(s.sensor().colliders.size(), 1u);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, ForgettingAHitBarrierReportsWhenNothingIsLeft) {
    Running s;
    auto& a = s.wall("barrier");
    s.sensor().onTriggerStay(HudScene::contact(a));
    // No exit is sent for the barrier. Removing the last entry this way has to report just as an
    // exit would, or the camera would stay up.
    s.sensor().Checkcollider(&a);
    EXPECT_TRUE(s.sensor().colliders.empty());
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(SensorScript, AnObstacleDestroyedInsideNoLongerHoldsTheCameraOn) {
    Running s;
    auto& a = s.wall("wallA");
    auto& b = s.wall("wallB");
    s.sensor().onTriggerStay(HudScene::contact(a));
    s.sensor().onTriggerStay(HudScene::contact(b));
    // a never sends an exit. If its entry stayed, b leaving would not empty the list and the
    // camera would remain on.
    s.t.engine.destroy(a.object());
    s.t.frames(1);
    s.sensor().onTriggerExit(HudScene::contact(b));
    EXPECT_TRUE(s.sensor().colliders.empty());
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(ParkingCamera, ADetectionBackWithinThreeTenthsKeepsItShown) {
    Running s;
    s.gm->Detected();
    ASSERT_TRUE(s.parkingCamera().activeSelf());
    s.gm->NoDetection();
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        s.t.frames(1);
        ASSERT_TRUE(s.parkingCamera().activeSelf()) << "frame " << i;
    }
    // This must cancel the pending hide. Left alone, it would fire about 0.1 s later, some 6
    // frames into the loop below, which watches for a whole second.
    s.gm->Detected();
    for (int i = 0; i < 60; ++i) {
        s.t.frames(1);
        ASSERT_TRUE(s.parkingCamera().activeSelf()) << "frame " << i;
    }
    s.gm->NoDetection();
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(ParkingCamera, NeverShownWithFrontCamOff) {
    // The preference works the other way round from its name: 0 allows the parking camera, 1
    // switches it off.
    Running s(1);
    EXPECT_FALSE(s.gm->UseFrontSensitivityCamera);
    auto& a = s.wall("wallA");
    for (int i = 0; i < 10; ++i) {
        s.sensor().onTriggerStay(HudScene::contact(a));
        s.gm->Detected();
        s.t.frames(1);
        EXPECT_FALSE(s.parkingCamera().activeSelf());
    }
}

TEST(ParkingCamera, NotShownBeforeTheFlyInEnds) {
    HudScene s({oneLevel()});
    s.t.prefs.setInt("frontCam", 0);
    // There is no untilRunning here, so the detection arrives while the level is still starting.
    s.startScene();
    s.gm->Detected();
    EXPECT_FALSE(s.parkingCamera().activeSelf());
    EXPECT_EQ(s.parkingCamera().parent(), &s.anchor("ForwardCameraPosition"))
        << "mounted forward at the level start";
}

TEST(ParkingCamera, HiddenShortlyAfterTheLevelIsComplete) {
    Running s;
    s.gm->Detected();
    // The test never calls NoDetection, so completing the level must itself lead to the hide.
    s.stayInBay(0);
    s.seconds(0.35);
    EXPECT_FALSE(s.parkingCamera().activeSelf());
}

TEST(CameraDirection, RearAndForwardMoveTheAnchorsAndTheSensor) {
    Running s;
    const struct {
        int no;
        float anchorYaw;
        const char* mount;
        const char* sensorTarget;
    } table[] = {{2, 180, "BackCameraPosition", "sensorBack"},
                 {1, 180, "BackCameraPosition", "sensorBack"},  // other values: no change
                 {0, 0, "ForwardCameraPosition", "sensorFront"}};
    // The rows share one level and depend on their order: 1 must keep what 2 has set, and 0 then
    // has to undo it.
    for (const auto& row : table) {
        s.gm->ChangeCamDirection(row.no);
        // The absolute value is taken because a half turn may read as 180 or -180.
        EXPECT_NEAR(std::abs(platform::toEulerDegrees(s.anchor("camTarget").localRotation()).y),
                    row.anchorYaw, 1e-3f)
            << row.no;
        EXPECT_EQ(s.parkingCamera().parent(), &s.anchor(row.mount)) << row.no;
        EXPECT_EQ(glm::length(s.parkingCamera().localPosition()), 0.0f);
        EXPECT_EQ(s.sensor().Target.get(), &s.anchor(row.sensorTarget)) << row.no;
    }
}

TEST(CameraButton, ThreePressesReturnToTheFirstViewAsItStarted) {
    Running s;
    const float d0 = s.follow->distance, h0 = s.follow->height;
    GameObject& cam = s.follow->object();
    auto& fading = *s.views->FadingObject.get();

    s.gm->Changecamaera();
    EXPECT_EQ(s.views->camno, 1);
    EXPECT_FLOAT_EQ(s.follow->distance, d0 + 5);
    EXPECT_FLOAT_EQ(s.follow->height, h0 + 5);

    // In the hood view the camera is a child of the anchor. The follow script has to be off there,
    // or it would pull the camera away.
    s.gm->Changecamaera();
    EXPECT_EQ(s.views->camno, 2);
    EXPECT_FALSE(s.follow->enabled());
    EXPECT_FALSE(fading.enabled());
    EXPECT_EQ(cam.parent(), &s.anchor("hoodCamTarget"));
    EXPECT_EQ(glm::length(cam.localPosition()), 0.0f);

    // The third press undoes both earlier steps: the camera is detached, both scripts are on again
    // and the 5 added to distance and height is gone.
    s.gm->Changecamaera();
    EXPECT_EQ(s.views->camno, 0);
    EXPECT_EQ(cam.parent(), nullptr);
    EXPECT_TRUE(s.follow->enabled());
    EXPECT_TRUE(fading.enabled());
    EXPECT_FLOAT_EQ(s.follow->distance, d0);
    EXPECT_FLOAT_EQ(s.follow->height, h0);
}

TEST(CameraButton, AVehicleWithoutAHoodAnchorSkipsTheHoodView) {
    HudScene s({oneLevel()});
    // Set before startScene, which is why this test does not use Running: its constructor has
    // already started the level.
    s.hoodAnchor = false;
    s.startScene();
    s.untilRunning();
    const float d0 = s.follow->distance, h0 = s.follow->height;
    // Two rounds show that the added 5 does not pile up: distance goes d0 + 5, d0, d0 + 5, d0.
    const int expected[] = {1, 0, 1, 0};
    for (int camno : expected) {
        s.gm->Changecamaera();
        s.t.frames(1);
        EXPECT_EQ(s.views->camno, camno);
        EXPECT_TRUE(s.follow->enabled());
        EXPECT_EQ(s.follow->object().parent(), nullptr);
        EXPECT_FLOAT_EQ(s.follow->distance, d0 + (camno == 1 ? 5.0f : 0.0f));
        EXPECT_FLOAT_EQ(s.follow->height, h0 + (camno == 1 ? 5.0f : 0.0f));
    }
}

TEST(CameraRotate, DraggingTurnsTheCarsCameraAnchorOnlyWhileHeld) {
    Running s;
    ASSERT_EQ(s.orbit->CarCamObj.get(), &s.anchor("camTarget"));
    auto& panel = *s.orbit->RotatePanel.get();
    // A drag without a press before it must not turn the anchor.
    panel.dragDelta = {100, 0};
    s.t.frames(1);
    EXPECT_NEAR(platform::toEulerDegrees(s.anchor("camTarget").localRotation()).y, 0.0f, 1e-4f);
    platform::PointerHit hit;
    panel.pointerDown(hit);
    EXPECT_TRUE(s.orbit->clicked);
    panel.dragDelta = {100, 0};  // 100 px: axis 10, 45 degrees per unit per second
    s.t.frames(1);
    // One frame lasts 1/60 s, so the expected turn is 10 * 45 / 60 = 7.5 degrees.
    EXPECT_NEAR(platform::toEulerDegrees(s.anchor("camTarget").localRotation()).y,
                10.0f * 45.0f / 60.0f, 0.01f);
    panel.pointerUp(hit);
    EXPECT_FALSE(s.orbit->clicked);
}
