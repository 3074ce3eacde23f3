// Parking bay line routines and tints; the camera anchor's fly-in; the
// scenery path follower.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteView.h"
#include "tests/platform/TestEngine.h"
#include "world/ParkingArea.h"
#include "world/parkingcolScript.h"
#include "world/pathFollow.h"
#include "world/playerfollower.h"

namespace {

using platform::GameObject;

// Parking bay with equal rows of brown and green line objects plus one border sprite, all children
// of one root. The members initialise in declaration order: the engine makes the root and the root
// makes the area, so t, root and area must stay in this order.
struct Bay {
    testing_support::TestEngine t;
    GameObject& root = t.engine.createObject("bay");
    parkline::ParkingArea& area = root.addComponent<parkline::ParkingArea>();
    std::vector<GameObject*> brown, green;
    platform::SpriteView* border = nullptr;

    explicit Bay(int lines) {
        for (int i = 0; i < lines; ++i) {
            brown.push_back(&t.engine.createObject("brown", &root));
            green.push_back(&t.engine.createObject("green", &root));
            area.parkingLinesBrown.push_back(brown.back()->ref());
            area.parkingLinesGreen.push_back(green.back()->ref());
        }
        border = &t.engine.createObject("border", &root).addComponent<platform::SpriteView>();
        area.OuterLines.push_back(border->ref<platform::SpriteView>());
        // Runs after the lists are filled, so that the reset finds the lines and the border
        // already in place.
        area.reset();
        t.frames(1);
    }
    int shown(const std::vector<GameObject*>& row) const {
        int n = 0;
        for (auto* o : row)
            n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // Steps game time in frames of 0.1 s.
    void seconds(double s) { t.frames(int(s * 10 + 0.5), 0.1); }
};

// With four lines the waiting sequence shows them at 0, 0.5, 1.0 and 1.5 s, and the border changes
// tint one further step later, at 2.0 s.
TEST(ParkingArea, WaitingLinesAppearHalfASecondApartThenBorderTurnsActive) {
    Bay b(4);
    b.area.set();
    EXPECT_EQ(b.shown(b.brown), 1);
    EXPECT_EQ(b.shown(b.green), 0);
    EXPECT_EQ(b.border->color, b.area.simple);
    for (int expected : {2, 3, 4}) {
        b.seconds(0.5);
        EXPECT_EQ(b.shown(b.brown), expected);
    }
    EXPECT_EQ(b.border->color, b.area.simple);
    b.seconds(0.5);
    EXPECT_EQ(b.border->color, b.area.active);
}

// Follows one bay through waiting, parking and parked. The green sequence is quicker than the
// brown one: its second and third lines are both there after 0.6 s, against 1.0 s for brown, and
// the border goes between 0.6 and 0.9 s.
TEST(ParkingArea, UsedBayShowsGreenLinesThenHidesItsBorder) {
    Bay b(3);
    b.area.set();
    // Three lines need 1.0 s to appear and 0.5 s more for the border, so 2 s lets the waiting
    // sequence end before the car comes.
    b.seconds(2);
    b.area.OnParking();
    EXPECT_EQ(b.border->color, b.area.parking);
    b.area.parkedSucessfully();
    EXPECT_EQ(b.border->color, b.area.parked);
    EXPECT_EQ(b.shown(b.brown), 0);
    EXPECT_EQ(b.shown(b.green), 1);
    b.seconds(0.6);
    EXPECT_EQ(b.shown(b.green), 3);
    EXPECT_TRUE(b.border->object().activeSelf());
    b.seconds(0.3);
    EXPECT_FALSE(b.border->object().activeSelf());
}

// With no line to wait for, each sequence must reach its last step inside the call. No frame is
// stepped between call and check, so a delay before the border's change would fail here.
TEST(ParkingArea, BayWithoutLinesChangesAtOnce) {
    Bay b(0);
    b.area.set();
    EXPECT_EQ(b.border->color, b.area.active);
    b.area.parkedSucessfully();
    EXPECT_FALSE(b.border->object().activeSelf());
}

TEST(ParkingArea, IgnoreColliderHidesAndRestartsTheLines) {
    Bay b(2);
    auto& col = b.t.engine.createObject("col", &b.root).addComponent<parkline::parkingcolScript>();
    col.script = b.area.ref<parkline::ParkingArea>();
    b.area.set();
    b.seconds(1);
    EXPECT_EQ(b.shown(b.brown), 2);
    // The two contacts differ in their text alone and their pointers are null, so the collider
    // script has to decide by that text.
    platform::Contact ignore{nullptr, nullptr, "ignore", nullptr};
    platform::Contact other{nullptr, nullptr, "Untagged", nullptr};
    col.onTriggerEnter(other);
    EXPECT_EQ(b.shown(b.brown), 2);
    col.onTriggerEnter(ignore);
    EXPECT_EQ(b.shown(b.brown), 0);
    col.onTriggerExit(ignore);
    EXPECT_EQ(b.shown(b.brown), 1);  // waiting sequence from line 0
}

// Stands in for the level controller and counts the calls made by the follower. It is a component
// as well, so that it can sit on an object and be passed as a reference.
struct LevelCalls : platform::Component, parkline::LevelController {
    int hides = 0, arrows = 0;
    bool gamestarts = false;
    void HideObjects() override { ++hides; }
    void setGamestarts(bool on) override { gamestarts = on; }
    void activateArrows() override {
        ++arrows;
        // Checks the order of calls: setGamestarts(true) has to come before activateArrows().
        EXPECT_TRUE(gamestarts);
    }
};

// At 15 units per second a 0.1 s frame covers 1.5 units. After 19 frames 1.5 units remain, still
// more than the arrival distance of 1; the 20th frame closes the gap, and the arrival work must
// then happen a single time.
TEST(playerfollower, FliesInAtFifteenUnitsPerSecondAndArrivesOnce) {
    testing_support::TestEngine t;
    auto& car = t.engine.createObject("carAnchor");
    car.setPosition({0, 0, 30});
    auto& gm = t.engine.createObject("gm").addComponent<LevelCalls>();
    auto& anchor = t.engine.createObject("camTarget");
    auto& f = anchor.addComponent<parkline::playerfollower>();
    f.Target = car.ref();
    f.gm = gm.ref<LevelCalls>();
    t.frames(30, 0.1);
    EXPECT_EQ(anchor.position(), glm::vec3(0));  // idle until started
    f.startfollowing = true;
    t.frames(19, 0.1);  // 28.5 units
    EXPECT_EQ(gm.arrows, 0);
    EXPECT_GT(gm.hides, 0);
    EXPECT_FLOAT_EQ(f.rotationspeed, 70);
    t.frames(1, 0.1);  // 30: within 1
    EXPECT_EQ(gm.arrows, 1);
    EXPECT_TRUE(f.firsttime);
    EXPECT_FLOAT_EQ(f.rotationspeed, 400);
    // The number of HideObjects() calls during the flight is not fixed by this test, so it is kept
    // here to show that tracking adds none.
    const int hides = gm.hides;
    car.setPosition({0, 0, 40});
    t.frames(10, 0.1);
    EXPECT_EQ(gm.arrows, 1);
    EXPECT_EQ(gm.hides, hides);  // tracking only
    EXPECT_NEAR(anchor.position().z, 40, 1e-4);
}

// The target starts 0.5 away, inside the arrival distance of 1, so no frame counts as flight and
// HideObjects() is not called. The turn in that frame still uses the rate from before arrival; at
// 400 degrees per second it would be 40 degrees.
TEST(playerfollower, AnchorAlreadyNearArrivesInTheFirstFrameAndTurnsShortestWay) {
    testing_support::TestEngine t;
    auto& car = t.engine.createObject("carAnchor");
    car.setPosition({0, 0, 0.5f});
    car.setRotation(platform::eulerDegrees(0, 90, 0));
    auto& gm = t.engine.createObject("gm").addComponent<LevelCalls>();
    auto& f = t.engine.createObject("camTarget").addComponent<parkline::playerfollower>();
    f.Target = car.ref();
    f.gm = gm.ref<LevelCalls>();
    f.startfollowing = true;
    t.frames(1, 0.1);
    EXPECT_EQ(gm.arrows, 1);
    EXPECT_EQ(gm.hides, 0);
    // 70 degrees per second for the first frame: 7 degrees of the 90.
    EXPECT_NEAR(platform::toEulerDegrees(f.object().rotation()).y, 7, 0.01);
}

TEST(pathFollow, LoopsOverActiveWaypointsDepthFirst) {
    testing_support::TestEngine t;
    auto& group = t.engine.createObject("group");
    auto point = [&](const char* name, glm::vec3 at, GameObject* parent) -> GameObject& {
        auto& o = t.engine.createObject(name, parent);
        o.setPosition(at);
        return o;
    };
    auto& a = point("a", {0, 0, 2}, &group);
    point("a1", {2, 0, 2}, &a);
    // An inactive child is left out of the path, which therefore holds a, a1 and b: a child comes
    // straight after its parent and before the parent's next sibling.
    point("off", {9, 9, 9}, &group).setActive(false);
    point("b", {2, 0, 0}, &group);
    auto& mover = t.engine.createObject("mover");
    auto& pf = mover.addComponent<parkline::pathFollow>();
    pf.PathGroup = group.ref();
    pf.collectPath();
    ASSERT_EQ(pf.path.size(), 3u);
    EXPECT_EQ(pf.path[1]->name(), "a1");
    pf.movingSpeed = 2;
    pf.DistanceFrompoint = 0.01f;
    t.frames(10, 0.1);  // 2 units: at a
    EXPECT_NEAR(mover.position().z, 2, 1e-4);
    EXPECT_EQ(pf.currentPathObject, 0);
    // The index moves on in the frame after the mover gets to the point, not in the frame that
    // brings it there.
    t.frames(1, 0.1);
    EXPECT_EQ(pf.currentPathObject, 1);
    // The way from a over a1 to b is 4 units, or 20 frames at 0.2 each, so 40 frames are enough to
    // pass the last waypoint.
    t.frames(40, 0.1);
    EXPECT_TRUE(pf.LastPoint);
}

// All four points lie within the radius of 5 and the mover stands still, so distance holds nothing
// back. The index must still step by one per frame, 1, 2, 3, and then wrap to 0, by which time
// LastPoint is set.
TEST(pathFollow, LargeRadiusAdvancesOneWaypointPerFrame) {
    testing_support::TestEngine t;
    auto& group = t.engine.createObject("group");
    for (int i = 0; i < 4; ++i)
        t.engine.createObject("p", &group).setPosition({0, 0, i * 0.5f});
    auto& pf = t.engine.createObject("mover").addComponent<parkline::pathFollow>();
    pf.PathGroup = group.ref();
    pf.collectPath();
    pf.DistanceFrompoint = 5;
    pf.movingSpeed = 0;
    for (int expected : {1, 2, 3, 0}) {
        t.frames(1);
        EXPECT_EQ(pf.currentPathObject, expected);
    }
    EXPECT_TRUE(pf.LastPoint);
}

}  // namespace
