/*
 * Steps two guidance components through game time: ArrowScript, which blinks a numbered image, and
 * lookat2d, which turns a pointer toward a goal and fades it by distance. Every case builds its
 * own engine, so no state passes between them. The arrow tests move to absolute times with
 * runTo(), which must rise, and read two separate switches: the image's enabled flag for the
 * blinking and the object's active flag for the final hiding. The pointer tests move the car or
 * the goal, let frames run and then read the shown angle or the animator's "fade" value.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Image.h"
#include "tests/platform/TestEngine.h"
#include "world/ArrowScript.h"
#include "world/lookat2d.h"

using namespace platform;
using parkline::ArrowScript;
using parkline::lookat2d;
using testing_support::TestEngine;

namespace {

// Both pointers refer to things created in the engine given to makeArrowImage(), so they must not
// be used after that engine is gone.
struct ArrowImage {
    GameObject* object;
    SpriteView* image;
};

// The image is added before the script that blinks it. arrowNo is set after addComponent() has
// returned, so the script must read it later than its own creation.
ArrowImage makeArrowImage(TestEngine& t, int arrowNo) {
    auto& o = t.engine.createObject("arrow" + std::to_string(arrowNo));
    auto& img = o.addComponent<SpriteView>();
    o.addComponent<ArrowScript>().arrowNo = arrowNo;
    return {&o, &img};
}

}  // namespace

// Each image is off from the start of every 3 s cycle until its delay, on
// until the cycle ends, and hidden for good at 12 s.
TEST(ArrowScript, ChaseLightsEachImageAtItsDelayForFourCyclesThenHides) {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TestEngine t;
        ArrowImage a = makeArrowImage(t, n);
        // The delays run from 1.0 s for image 1 to 2.5 s for image 4. Image 4 in the third cycle,
        // which starts at 6 s, is therefore off at 8.4 s and on at 8.6 s.
        const double d = ArrowScript::showDelay(n);
        EXPECT_DOUBLE_EQ(d, 0.5 + 0.5 * n);
        for (int cycle = 0; cycle < 4; ++cycle) {
            const double c0 = 3.0 * cycle;
            t.runTo(c0 + d - 0.1);
            EXPECT_FALSE(a.image->enabled()) << "cycle " << cycle << " before its delay";
            EXPECT_TRUE(a.object->activeSelf());
            t.runTo(c0 + d + 0.1);
            EXPECT_TRUE(a.image->enabled()) << "cycle " << cycle << " after its delay";
            t.runTo(c0 + 2.95);
            EXPECT_TRUE(a.image->enabled());
        }
        // Four cycles of 3 s end at 12 s; the later look at 20 s shows that no fifth cycle brings
        // the object back.
        t.runTo(12.1);
        EXPECT_FALSE(a.object->activeSelf());
        t.runTo(20);
        EXPECT_FALSE(a.object->activeSelf());
    }
}

// Image 3 has a delay of 2 s, so it changes at 0, 2, 3, 5, 6 and so on. Each row samples 0.05 s
// after a change, and the last one finds both the image and its object off.
TEST(ArrowScript, ImageThreeMatchesItsPublishedTimes) {
    TestEngine t;
    ArrowImage a = makeArrowImage(t, 3);
    const struct {
        double at;
        bool lit;
        bool shown;
    } table[] = {{0.05, false, true}, {2.05, true, true},  {3.05, false, true},
                 {5.05, true, true},  {6.05, false, true}, {8.05, true, true},
                 {9.05, false, true}, {11.05, true, true}, {12.05, false, false}};
    for (const auto& row : table) {
        t.runTo(row.at);
        EXPECT_EQ(a.image->enabled(), row.lit) << "at " << row.at;
        EXPECT_EQ(a.object->activeSelf(), row.shown) << "at " << row.at;
    }
}

// Runs to 15 s, past the 12 s at which a numbered arrow would have hidden itself.
TEST(ArrowScript, OutOfRangeNumberNeverBlinksOrHides) {
    TestEngine t;
    ArrowImage a = makeArrowImage(t, 0);
    t.runTo(15);
    EXPECT_TRUE(a.image->enabled());
    EXPECT_TRUE(a.object->activeSelf());
    EXPECT_EQ(a.object->getComponent<ArrowScript>()->count, 5);
}

// An inactive parent holds the script back, so 20 s pass without touching the image. The cycle
// then counts from the moment of showing: 0.5 s later the image is off, since its delay is 1 s. An
// Image is used here in place of a SpriteView, so both kinds must blink.
TEST(ArrowScript, ChaseStartsOnlyWhenFirstShown) {
    TestEngine t;
    auto& parent = t.engine.createObject("group");
    parent.setActive(false);
    auto& o = t.engine.createObject("arrow", &parent);
    auto& img = o.addComponent<Image>();
    o.addComponent<ArrowScript>().arrowNo = 1;
    t.runTo(20);
    EXPECT_TRUE(img.enabled());
    parent.setActive(true);
    // runTo() takes absolute times, so the later checks are offsets from this reading.
    const double shown = t.engine.clock().time();
    t.runTo(shown + 0.5);
    EXPECT_FALSE(img.enabled());
    t.runTo(shown + 12.1);
    EXPECT_FALSE(o.activeSelf());
}

namespace {

// A pointer with its animator, a car as the reference and a goal as the target, both at the origin
// until a test moves them. The targets are set after the component has been added;
// ReferenceSetBeforeWakingIsKept covers the earlier moment.
struct PointerScene {
    TestEngine t;
    GameObject* car;
    GameObject* goal;
    lookat2d* pointer;
    AnimController* anim;

    PointerScene() {
        car = &t.engine.createObject("car");
        goal = &t.engine.createObject("goal");
        auto& p = t.engine.createObject("pointer");
        anim = &p.addComponent<AnimController>();
        pointer = &p.addComponent<lookat2d>();
        pointer->anim = anim->ref<AnimController>();
        pointer->setTarget(goal);
        pointer->setTempTarget(car);
    }
    float shownAngle() const { return toEulerDegrees(pointer->object().localRotation()).z; }
};

}  // namespace

// A goal to the right has a yaw of 90 and is shown as -90. The car's own yaw is taken off first,
// so a car turned by 90 toward the same goal shows 0. The pointer eases toward its angle, hence
// the 120 frames and the tolerance of half a degree.
TEST(lookat2d, PointsOppositeToTheTargetsYawOnceSettled) {
    const struct {
        glm::vec3 goal;
        float carYaw;
        float angle;
    } table[] = {
        {{0, 0, 10}, 0, 0},    // straight ahead
        {{10, 0, 0}, 0, -90},  // to the right
        {{-10, 0, 0}, 0, 90},  // to the left
        {{10, 0, 0}, 90, 0},   // car already turned toward it
        {{0, 3, 10}, 0, 0},    // height does not turn the arrow
    };
    for (const auto& row : table) {
        PointerScene s;
        s.car->setRotation(eulerDegrees(0, row.carYaw, 0));
        s.goal->setPosition(row.goal);
        s.t.frames(120);
        EXPECT_NEAR(s.shownAngle(), row.angle, 0.5f) << row.goal.x << "," << row.goal.z;
    }
}

// The settled angle would be -90. One frame must move the pointer by more than 1 degree but less
// than 30.
TEST(lookat2d, TurnsSmoothlyRatherThanAtOnce) {
    PointerScene s;
    s.goal->setPosition({10, 0, 0});
    s.t.frames(1);
    EXPECT_GT(s.shownAngle(), -30.0f);
    EXPECT_LT(s.shownAngle(), -1.0f);
}

// With the goal at z 20 and a limit of 5, the car's positions give distances of 20, 4, 5, 10, 2
// and 20. The switch is on for 4, 5 and 2, so a distance equal to the limit keeps it on, and it
// has to go back off each time the car leaves.
TEST(lookat2d, FadeSwitchFollowsEachCrossingOfTheDistance) {
    PointerScene s;
    s.pointer->start = true;
    s.pointer->targetDistance = 5;
    s.goal->setPosition({0, 0, 20});
    const struct {
        float z;
        bool fade;
    } moves[] = {{0, false}, {16, true}, {15, true}, {10, false}, {18, true}, {0, false}};
    for (const auto& m : moves) {
        s.car->setPosition({0, 0, m.z});
        s.t.frames(2);
        EXPECT_EQ(s.pointer->fade, m.fade) << "car at " << m.z;
        EXPECT_EQ(s.anim->getBool("fade"), m.fade) << "car at " << m.z;
    }
}

TEST(lookat2d, ReferenceSetBeforeWakingIsKept) {
    TestEngine t;
    GameObject* car = &t.engine.createObject("car");
    GameObject* goal = &t.engine.createObject("goal");
    goal->setPosition({10, 0, 0});
    lookat2d* pointer = nullptr;
    // Creating and setting up inside construct() sets the targets before the component wakes, so
    // waking must not replace them.
    t.engine.construct([&] {
        pointer = &t.engine.createObject("pointer").addComponent<lookat2d>();
        pointer->setTarget(goal);
        pointer->setTempTarget(car);
    });
    ASSERT_NE(pointer->Temptarget.get(), nullptr);
    // The reference is an object parented to the car, not the car itself.
    EXPECT_EQ(pointer->Temptarget.get()->parent(), car);
    t.frames(120);
    EXPECT_NEAR(toEulerDegrees(pointer->object().localRotation()).z, -90.0f, 0.5f);
}

// The goal is 1 away, well inside the limit of 5, so only the unset start flag keeps the fade off.
TEST(lookat2d, FadeLogicOffUnlessStarted) {
    PointerScene s;
    s.pointer->targetDistance = 5;
    s.goal->setPosition({0, 0, 1});
    s.t.frames(2);
    EXPECT_FALSE(s.anim->getBool("fade"));
}
