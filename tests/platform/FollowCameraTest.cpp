/*
 * Runs a follow camera against a target in a test engine, frame by frame, and compares its pose
 * with one worked out from the target's. One test lets the camera come to rest after a moving
 * target; the other looks at a single frame, to tell eased height from fixed distance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/FollowCamera.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

TEST(FollowCamera, SettlesBehindItsTargetAtDistanceAndHeight) {
    TestEngine t;
    GameObject& target = t.engine.createObject("CamTarget");
    GameObject& cam = t.engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& follow = cam.addComponent<FollowCamera>();
    follow.target = target.ref();
    follow.distance = 6;
    follow.height = 2.5f;
    // The target drives off and turns; the camera trails it.
    for (int i = 0; i < 120; ++i) {
        // Each frame moves 0.1 along the current heading and up 0.01, so the target ends 1.2
        // higher and turned by 119 * 0.75 = 89.25 degrees.
        target.setPosition(target.position() + target.forward() * 0.1f + glm::vec3(0, 0.01f, 0));
        target.setRotation(eulerDegrees(0, i * 0.75f, 0));
        t.frames(1);
    }
    t.frames(300);  // it stops; five seconds to settle
    const Pose tp = target.worldPose();
    // The heading is flattened and normalised again, so the 6 is measured on the ground and height
    // is checked apart from it.
    const glm::vec3 behind =
        tp.position - glm::normalize(glm::vec3(tp.forward().x, 0, tp.forward().z)) * 6.0f;
    EXPECT_NEAR(cam.position().x, behind.x, 0.02f);
    EXPECT_NEAR(cam.position().z, behind.z, 0.02f);
    EXPECT_NEAR(cam.position().y, tp.position.y + 2.5f, 0.02f);
    const glm::vec3 look = glm::normalize(tp.position - cam.position());
    // A dot product of 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(glm::dot(cam.forward(), look), 0.9999f);
    EXPECT_EQ(t.engine.findAllWithTag("MainCamera").size(), 1u);
}

TEST(FollowCamera, HeightEasesAtItsDampingAndDistanceHoldsEveryFrame) {
    TestEngine t;
    GameObject& target = t.engine.createObject("CamTarget");
    GameObject& cam = t.engine.createObject("Cam");
    auto& follow = cam.addComponent<FollowCamera>();
    follow.target = target.ref();
    // Starts the camera at rest, 5 above a target at the origin, so the jump below opens a gap of
    // exactly 10.
    follow.snap();
    target.setPosition({0, 10, 0});
    t.frames(1);
    // One frame closes heightDamping * dt of the 10 m gap.
    EXPECT_NEAR(cam.position().y, 5 + 10 * (2.0f / 60.0f), 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(cam.position().x, cam.position().z)), follow.distance, 1e-4f);
}
