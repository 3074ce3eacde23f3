/*
 * Plays a started level and checks that the HUD and the markers in the world react to what
 * happens. Each test creates a Running, asserts its manager, then drives the game through keys,
 * press handlers, manager calls or button clicks. Engine time is run where an effect needs it, and
 * the result is read from the objects' transforms, images, texts and animation flags. The start
 * can fail, so nothing but the manager pointer may be used before that assertion.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/camera/FollowCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "play/GameplayManager.h"
#include "play/PlayerScript.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "tests/play/DesignedLevelStart.h"
#include "world/lookat2d.h"
#include "world/lookatcamera.h"

namespace {

using platform::GameObject;
using testing_support::TestEngine;

// Owns the engine in which the level runs; the manager and the objects found through it must not
// be used after it is gone. The controls setting is stored first because the level start reads the
// preferences.
struct Running {
    TestEngine t;
    parkline::GameplayManager* gm = nullptr;
    explicit Running(int controls = 1) {
        state::keys::Controls.write(t.prefs, controls);
        gm = testing_support::startDesignedLevel(t, 0, 2);
    }
    // Dereferences the result at once, so it is meant for objects that are known to be there and
    // showing. The hidden pause panel is looked up with findAny instead.
    GameObject& named(const char* name) { return *t.engine.find(name); }
};

// Size of the local rotation in degrees, whatever its axis. The direction is lost: quarter turns
// to the left and to the right both give 90.
float turn(const GameObject& o) {
    return glm::degrees(glm::angle(o.localRotation()));
}

}  // namespace

// Keys steer the car and the on-screen wheel turns with them, and back.
TEST(HudLook, TheWheelTurnsWhenSteeringWithTheKeyboard) {
    Running s;
    ASSERT_TRUE(s.gm);
    auto& keys = platform::DrivingControls::of(s.t.engine);
    keys.keyChanged(platform::DriveKey::Right, true);
    s.t.engine.run(0.5);
    GameObject& wheel = s.named("steeringWheel");
    // Checks the dial's own angle and also the rotation of the drawn object, since either could
    // change without the other.
    EXPECT_GT(wheel.getComponent<platform::SteeringDial>()->angle, 100.0f);
    EXPECT_GT(turn(wheel), 100.0f);
    keys.keyChanged(platform::DriveKey::Right, false);
    // With the key released, one second must be enough for the wheel to come back to the middle.
    s.t.engine.run(1.0);
    EXPECT_NEAR(turn(wheel), 0.0f, 0.5f);
}

TEST(HudLook, PedalsShowWhenTheyArePressed) {
    Running s;
    ASSERT_TRUE(s.gm);
    GameObject& gas = s.named("acceleration");
    auto* area = gas.getComponent<platform::PressArea>();
    ASSERT_TRUE(area && area->onPress && area->onRelease);
    // Calls the handler directly, without a pointer. The press has to do two things at once:
    // shrink the pedal and give full throttle.
    area->onPress();
    EXPECT_LT(gas.localScale().x, 1.0f);
    EXPECT_EQ(platform::DrivingControls::of(s.t.engine).throttle(), 1.0f);
    area->onRelease();
    // An exact comparison: the release must put the scale back to 1, not merely near it.
    EXPECT_EQ(gas.localScale().x, 1.0f);
}

// The reward and the total are labelled; the confetti moves; crash marks face
// the camera.
TEST(HudLook, CompletionLabelsMovingConfettiAndCrashMarksFacingTheCamera) {
    Running s;
    ASSERT_TRUE(s.gm);
    GameObject* prop = s.gm->loader.placedFrom(30, 0);  // a cone
    ASSERT_TRUE(prop);
    s.gm->Crashed(*prop);
    ASSERT_EQ(s.gm->crashedObjects.size(), 1u);
    GameObject& icon = *s.gm->crashedObjects[0].get();
    ASSERT_TRUE(icon.getComponent<parkline::lookatcamera>());
    // The mark needs frames to turn towards the camera after the crash has created it.
    s.t.frames(2);
    const glm::vec3 toCamera =
        glm::normalize(s.gm->camscript.get()->object().position() - icon.position());
    // The mark's local z axis must point at the camera. A dot product of 0.99 allows about 8
    // degrees between the two directions.
    EXPECT_GT(glm::dot(icon.rotation() * glm::vec3(0, 0, 1), toCamera), 0.99f);

    s.gm->MissionComplete();
    // The labels are looked up only after 2.1 s, when the completion panel has to be showing.
    s.t.engine.run(2.1);
    for (auto [label, text] : {std::pair{"CoinsLabel", "REWARD"}, {"totalcoinsLabel", "TOTAL"}}) {
        GameObject* o = s.t.engine.find(label);
        ASSERT_TRUE(o) << label;
        EXPECT_EQ(o->getComponent<platform::Text>()->text, text);
    }
    GameObject& confetti = *s.gm->CompleteParticle.at(0).get();
    // Position and turn are copied before the next run, to be compared with the values 0.3 s
    // later. Both must change by more than 5, so confetti that only slides or only spins fails.
    const glm::vec3 at = confetti.localPosition();
    const float spin = turn(confetti);
    s.t.engine.run(0.3);
    EXPECT_GT(glm::distance(confetti.localPosition(), at), 5.0f);
    EXPECT_GT(std::abs(turn(confetti) - spin), 5.0f);
}

// A level that turns away from the start shows its guide arrows (placed as an
// arrow group) and points the target pointer at its goal, which fades out
// when the car gets there.
TEST(HudLook, GuidanceArrowsAndAPointerThatFadesAtTheGoal) {
    Running s;
    ASSERT_TRUE(s.gm);
    GameObject* piece = s.gm->loader.placedFrom(333, 0);
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->activeInTree());
    EXPECT_EQ(piece->parent(), s.gm->arrowsParent.get());
    GameObject* goal = s.gm->loader.placedFrom(605, 0);
    ASSERT_TRUE(goal);
    GameObject& pointer = s.named("TargetPointer");
    ASSERT_TRUE(pointer.activeInTree());
    auto* look = pointer.getComponent<parkline::lookat2d>();
    EXPECT_EQ(look->Target.get(), goal);
    auto* image = pointer.getComponent<platform::Image>();
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    platform::Pose there = goal->worldPose();
    // The car is set slightly above the ground and 4 units short along the world's z axis. The
    // offset is not turned with the goal, so it suits this level's goal only.
    there.position += glm::vec3(0, 0.2f, -4);
    s.gm->player.get()->placeAt(there);
    s.t.engine.run(3.0);
    // The flag shows that the arrival was noticed, and the alpha, down from 1 to below 0.3, that
    // the fade really plays on the image.
    EXPECT_TRUE(pointer.getComponent<platform::AnimController>()->getBool("fade"));
    EXPECT_LT(image->color.a, 0.3f);
}

// The pause button reaches its panel through the HUD, not by the panel's
// name: renamed after the build, the panel still opens and closes.
TEST(HudLook, ThePauseButtonOpensItsOwnPanelWhateverItIsCalled) {
    Running s;
    ASSERT_TRUE(s.gm);
    GameObject* found = s.t.engine.findAny("PausePanel");  // hidden until paused
    ASSERT_TRUE(found);
    GameObject& panel = *found;
    // Renamed before the first click, so a lookup by the old name at click time would find
    // nothing.
    panel.setName("renamed");
    s.named("PauseButton").getComponent<platform::Button>()->click();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(s.gm->GamePaused);
    panel.findChild("ResumeBTN")->getComponent<platform::Button>()->click();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(s.gm->GamePaused);
}
