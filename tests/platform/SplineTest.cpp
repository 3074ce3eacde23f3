/*
 * Moves a follower along a path of control points and checks where it ends up. Each test builds a
 * Track, which sets the points, links the follower to the path and hangs a rider under the
 * follower. The test then sets speed, direction and the follow switch and steps the engine, so the
 * distance covered comes from simulated time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

struct Track {
    TestEngine t;
    SplinePath* path;
    SplineFollower* follower;
    GameObject* rider;
    explicit Track(std::vector<glm::vec3> points, bool closed = false) {
        GameObject& p = t.engine.createObject("Path");
        path = &p.addComponent<SplinePath>();
        path->setPoints(std::move(points), closed);
        GameObject& f = t.engine.createObject("Follower");
        follower = &f.addComponent<SplineFollower>();
        follower->path = path->ref<SplinePath>();
        rider = &t.engine.createObject("Opponent", &f);
        rider->setLocalPosition({0, 0.5f, 0});
    }
};

const std::vector<glm::vec3> kBend = {{0, 0, 0}, {10, 0, 0}, {15, 0, 8}, {10, 0, 16}, {0, 0, 20}};

}  // namespace

TEST(Spline, StraightPathIsExactlyItsLength) {
    Track k({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(k.path->length(), 10.0f, 1e-3f);
    const glm::vec3 mid = k.path->positionAt(5);
    EXPECT_NEAR(mid.z, 5.0f, 1e-3f);
    EXPECT_NEAR(mid.x, 0.0f, 1e-4f);
    EXPECT_NEAR(k.path->tangentAt(5).z, 1.0f, 1e-4f);
}

TEST(Spline, PathPassesThroughItsControlPoints) {
    Track k(kBend);
    for (const glm::vec3& p : kBend) {
        const float d = k.path->closestDistance(p);
        // A round trip: the point becomes a distance along the path and that distance becomes a
        // point again. The gap is small only if the curve really runs through the control point.
        EXPECT_LT(glm::length(k.path->positionAt(d) - p), 0.05f);
    }
}

TEST(Spline, FollowerCoversTheLengthAtItsSpeedWithinOneFrame) {
    for (float speed : {2.0f, 5.2f, 13.0f}) {
        SCOPED_TRACE(speed);
        Track k(kBend);
        k.follower->followSpeed = speed;
        k.follower->follow = true;
        const float length = k.path->length();
        const double frame = 1.0 / 60.0;
        int frames = 0;
        // The frame cap turns a follower that never finishes into a failed check instead of a
        // hang.
        while (!k.follower->finished() && frames < 100000) {
            k.t.engine.step(frame);
            ++frames;
        }
        EXPECT_NEAR(frames * frame, length / speed, frame);
        // It carried its child to the end, facing along the path.
        EXPECT_LT(glm::length(k.rider->position() - glm::vec3(0, 0.5f, 20)), 0.01f);
        const glm::vec3 fwd = k.follower->object().forward();
        EXPECT_GT(glm::dot(fwd, k.path->tangentAt(length)), 0.99f);
    }
}

TEST(Spline, FollowerRunsBackwardsAndStopsAtSpeedZeroOrSwitchOff) {
    Track k(kBend);
    const float length = k.path->length();
    k.follower->reverse = true;
    k.follower->placeAt(length);
    k.follower->followSpeed = 4;
    k.follower->follow = true;
    k.t.frames(60);
    // 60 frames make one second, so at speed 4 the follower is 4 units back from the end.
    EXPECT_NEAR(k.follower->distance, length - 4.0f, 0.01f);
    // Facing the way it travels: against the path's direction.
    EXPECT_LT(glm::dot(k.follower->object().forward(), k.path->tangentAt(k.follower->distance)),
              -0.99f);
    const glm::vec3 at = k.rider->position();
    k.follower->followSpeed = 0;
    k.t.frames(30);
    EXPECT_EQ(k.rider->position(), at);
    k.follower->followSpeed = 4;
    k.follower->follow = false;
    k.t.frames(30);
    EXPECT_EQ(k.rider->position(), at);
}

TEST(Spline, ClosedPathLoops) {
    Track k({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = k.path->length();
    // The square's four sides add up to 40. Three straight sides give only 30, so the bound shows
    // that the closing leg is counted.
    EXPECT_GT(length, 38.0f);
    k.follower->followSpeed = length;  // one lap a second
    k.follower->follow = true;
    k.t.frames(90);  // a lap and a half
    // 1.5 s at one length a second is 1.5 lengths, which wraps to 0.5. One frame covers 1/60 of a
    // lap, about 1.7%, so the 2% tolerance allows for just one.
    EXPECT_NEAR(k.follower->distance, length * 0.5f, length * 0.02f);
    EXPECT_FALSE(k.follower->finished());
}
