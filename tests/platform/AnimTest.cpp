/*
 * Checks that clips move objects as the controller's parameters change. A test sets a bool or an
 * int on the AnimController, and the ClipPlayer on the same object picks a state from its list by
 * condition and plays that state's clip on the object or a named child. Time passes only through
 * frames at 60 a second, so poses are read at known points of a clip.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/anim/ClipPlayer.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;
using Cond = ClipPlayer::Condition;

namespace {

float turnZ(const GameObject& o) {
    return toEulerDegrees(o.localRotation()).z;
}

// A barrier whose arm turns down on "down" in one second, and back up.
struct Barrier {
    GameObject* root;
    GameObject* arm;
    AnimController* params;
    ClipPlayer* player;
};
Barrier barrier(TestEngine& t) {
    GameObject& root = t.engine.createObject("barrier");
    GameObject& arm = t.engine.createObject("Arm", &root);
    auto& params = root.addComponent<AnimController>();
    auto& player = root.addComponent<ClipPlayer>();
    AnimTrack lower{"Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 80}}}, true};
    // Both keys hold 0, so the keys alone would snap the arm up. The trailing true lets the track
    // start from the pose the arm has, which makes a one-second move out of it.
    AnimTrack raise{"Arm", AnimProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 0}}}, true};
    // The order of the states matters: "up" holds at any time, so "down" has to stand before it to
    // be chosen while the bool is set.
    player.states = {{"down", Cond::whenBool("down", true), {"lower", {lower}, {}}},
                     {"up", Cond::always(), {"raise", {raise}, {}}}};
    return {&root, &arm, &params, &player};
}

}  // namespace

TEST(Anim, BarrierLowersOnDownAndRaisesFromWhereItIs) {
    TestEngine t;
    Barrier b = barrier(t);
    t.frames(30);
    EXPECT_EQ(b.player->currentState(), "up");
    EXPECT_NEAR(turnZ(*b.arm), 0, 0.01);
    b.params->setBool("down", true);
    t.frames(30);  // half a second
    EXPECT_EQ(b.player->currentState(), "down");
    EXPECT_NEAR(turnZ(*b.arm), 40, 2);
    // Raised half way down: it goes back up from 40, not from 80.
    b.params->setBool("down", false);
    // One frame of a one-second move from 40 takes off less than 1 degree, so a jump to 80 or to 0
    // would show here.
    t.frames(1);
    EXPECT_NEAR(turnZ(*b.arm), 40, 2);
    t.frames(62);
    EXPECT_NEAR(turnZ(*b.arm), 0, 0.01);
    EXPECT_TRUE(b.player->finished());
}

TEST(Anim, DisabledControllerFreezesTheClip) {
    TestEngine t;
    Barrier b = barrier(t);
    b.params->setBool("down", true);
    // A quarter of the clip, about 20 degrees, so the arm is caught in mid-move and still has a
    // way to go after the controller is enabled again.
    t.frames(15);
    const float at = turnZ(*b.arm);
    b.params->setEnabled(false);
    t.frames(60);
    EXPECT_FLOAT_EQ(turnZ(*b.arm), at);
    b.params->setEnabled(true);
    t.frames(60);
    EXPECT_NEAR(turnZ(*b.arm), 80, 0.01);
}

TEST(Anim, CameraMovesBetweenNamedViewsByNumberAndEventsRunOnce) {
    TestEngine t;
    GameObject& cam = t.engine.createObject("menuCamera");
    auto& params = cam.addComponent<AnimController>();
    auto& player = cam.addComponent<ClipPlayer>();
    const glm::vec3 views[] = {{0, 2, -6}, {5, 3, 0}, {-4, 1, 2}};
    int arrivals = 0;
    for (int i = 0; i < 3; ++i) {
        // An empty target name moves the camera object itself. The event sits at 0.5 s, the time
        // of the last key, and counts an arrival.
        AnimClip c{"view" + std::to_string(i),
                   {{"", AnimProperty::Position, {{0, {}}, {0.5f, views[i]}}, true}},
                   {{0.5f, [&] { ++arrivals; }}}};
        player.states.push_back({c.name, Cond::whenInt("no", i), c});
    }
    // No number has been set yet, and view0 plays: an unset int reads as 0.
    t.frames(60);
    EXPECT_EQ(cam.localPosition(), views[0]);
    for (int i : {2, 1, 0}) {
        params.setInt("no", i);
        t.frames(60);
        EXPECT_EQ(player.currentState(), "view" + std::to_string(i));
        EXPECT_NEAR(glm::distance(cam.localPosition(), views[i]), 0, 1e-4);
    }
    // One arrival for the view at the start and one for each of 2, 1, 0. Every view is held for
    // twice its clip's length, so an event that fired again after the end would raise the count.
    EXPECT_EQ(arrivals, 4);
}

TEST(Anim, LoopingClipRepeatsAndShowsByKeys) {
    TestEngine t;
    GameObject& lights = t.engine.createObject("lights");
    GameObject& blue = t.engine.createObject("Blue", &lights);
    lights.addComponent<AnimController>();
    auto& player = lights.addComponent<ClipPlayer>();
    // The last key repeats the value of the one at 0.3 and so stretches the loop to 0.6 s; the
    // light switches at a key and does not fade.
    AnimClip flash{
        "flash",
        {{"Blue", AnimProperty::Active, {{0, {1, 0, 0}}, {0.3f, {0, 0, 0}}, {0.6f, {0, 0, 0}}}}},
        {}};
    flash.loop = true;
    player.states = {{"flash", Cond::always(), flash}};
    std::vector<bool> seen;
    // The samples fall at 0.15, 0.3, 0.45 and 0.6 s and so on. The one at 0.6 is already the start
    // of the next round, hence on.
    for (int i = 0; i < 8; ++i) {
        t.frames(9);  // 0.15 s
        seen.push_back(blue.activeSelf());
    }
    // On 0..0.3, off 0.3..0.6, again and again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true, true, false, false, true}));
}
