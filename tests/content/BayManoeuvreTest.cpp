// Backing into bays: a plan is found where the car fits and refused where it
// does not, and driving its commands on a bicycle model takes the car into
// the bay and out again without touching anything.
#include "content/BayManoeuvre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using parkline::BayManoeuvre;

struct OrientedBox {
    glm::vec2 centre, x, z, half;
};

glm::vec2 along(float h) {
    return {std::sin(h), std::cos(h)};
}

OrientedBox boxAt(glm::vec2 centre, float heading, glm::vec2 half) {
    return {centre, {std::cos(heading), -std::sin(heading)}, along(heading), half};
}

bool overlap(const OrientedBox& a, const OrientedBox& b) {
    const auto reach = [](const OrientedBox& o, glm::vec2 axis) {
        return o.half.x * std::abs(glm::dot(o.x, axis)) + o.half.y * std::abs(glm::dot(o.z, axis));
    };
    for (glm::vec2 axis : {a.x, a.z, b.x, b.z})
        if (std::abs(glm::dot(b.centre - a.centre, axis)) > reach(a, axis) + reach(b, axis))
            return false;
    return true;
}

const glm::vec2 kCar{0.95f, 2.15f};  // half width, half length
const BayManoeuvre::Car kShape{3.18f, 3.79f, 0.698f};

struct Scene {
    std::vector<OrientedBox> solids;
    bool clear(const BayManoeuvre::Pose& p, float margin) const {
        const OrientedBox me = boxAt(p.centre, p.heading, kCar + glm::vec2(margin));
        for (const OrientedBox& b : solids)
            if (overlap(me, b)) return false;
        return true;
    }
};

// A lane along +z; the kerb's wall at x = 3.9, the bay's middle at x = 2.2.
Scene parallelGap(float gap) {
    Scene s;
    s.solids.push_back(boxAt({4.15f, 0}, 0, {0.25f, 40}));
    for (float side : {-1.0f, 1.0f})
        s.solids.push_back(boxAt({2.2f, side * (gap * 0.5f + kCar.y)}, 0, kCar));
    s.solids.push_back(boxAt({-6.0f, 0}, 0, {0.25f, 40}));  // the lane's far wall
    return s;
}

// A bay 60 degrees off the lane, open towards +z and the lane, between two
// angled cars, its back against the wall at x = 7.
Scene angledBay(BayManoeuvre::Pose& parked) {
    Scene s;
    const float h = glm::radians(-60.0f);  // out of the bay: towards -x and +z
    parked = {{4.2f, 0}, h};
    const glm::vec2 back = parked.centre - along(h) * 2.95f;
    s.solids.push_back(boxAt({back.x + 1.0f, 0}, 0, {0.25f, 40}));
    for (float side : {-1.0f, 1.0f})
        s.solids.push_back(boxAt(parked.centre + glm::vec2(0, side * 3.7f), h, kCar));
    s.solids.push_back(boxAt({-7.0f, 0}, 0, {0.25f, 40}));
    return s;
}

// Drives the manoeuvre's commands on a kinematic car from its start; the
// bay counts once the car stands square in it. True when it got in and out.
bool driveThrough(BayManoeuvre& m, const Scene& scene, const BayManoeuvre::Pose& parked) {
    BayManoeuvre::Pose car = m.start();
    bool counted = false;
    for (int frame = 0; frame < 60 * 120 && !m.done(); ++frame) {
        const auto c = m.steer(car, counted);
        const float v = c.kmh / 3.6f * (c.gear == 1 ? -1.0f : 1.0f) / 60.0f;
        glm::vec2 rear = car.centre - along(car.heading) * (kShape.wheelbase * 0.5f);
        car.heading += v * std::tan(c.steer * kShape.lock) / kShape.wheelbase;
        rear += along(car.heading) * v;
        car.centre = rear + along(car.heading) * (kShape.wheelbase * 0.5f);
        if (!scene.clear(car, 0.0f)) {
            ADD_FAILURE() << "touched a solid at (" << car.centre.x << ", " << car.centre.y << ")";
            return false;
        }
        const glm::vec2 off = car.centre - parked.centre;
        counted = counted || (glm::length(off) < 0.5f &&
                              std::abs(std::remainder(car.heading - parked.heading, 6.2831853f)) <
                                  glm::radians(6.0f));
    }
    EXPECT_TRUE(counted) << "never square in the bay";
    return counted && m.done();
}

TEST(BayManoeuvre, ParallelGapTakesTheTwoArcMoveWhereTheCarFits) {
    struct Case {
        float gap;
        bool fits;
    };
    for (const Case c : {Case{6.9f, true}, Case{6.2f, true}, Case{4.9f, false}}) {
        const Scene scene = parallelGap(c.gap);
        const BayManoeuvre::Pose parked{{2.2f, 0}, 0};
        BayManoeuvre m(
            BayManoeuvre::Kind::Parallel, parked, 0, kShape,
            [&](const BayManoeuvre::Pose& p, float margin) { return scene.clear(p, margin); });
        ASSERT_EQ(m.ok(), c.fits) << "gap " << c.gap;
        if (!c.fits) continue;
        // It starts level with the car ahead, out in the lane, facing on.
        EXPECT_GT(m.start().centre.y, c.gap * 0.5f);
        EXPECT_LT(m.start().centre.x, 0.2f);
        EXPECT_NEAR(m.start().heading, 0.0f, 1e-3f);
        EXPECT_GT(m.length(), 6.0f);
        EXPECT_TRUE(driveThrough(m, scene, parked)) << "gap " << c.gap;
    }
}

TEST(BayManoeuvre, AngledBayIsBackedIntoFromFurtherAlongTheLane) {
    BayManoeuvre::Pose parked;
    const Scene scene = angledBay(parked);
    BayManoeuvre m(
        BayManoeuvre::Kind::Reverse, parked, 0, kShape,
        [&](const BayManoeuvre::Pose& p, float margin) { return scene.clear(p, margin); });
    ASSERT_TRUE(m.ok());
    EXPECT_NEAR(m.start().heading, 0.0f, 1e-3f) << "stops facing along the lane";
    EXPECT_GT(m.start().centre.y, parked.centre.y + 3.0f) << "past the bay";
    EXPECT_EQ(m.steer(m.start(), false).gear, 1) << "backs in";
    BayManoeuvre again(
        BayManoeuvre::Kind::Reverse, parked, 0, kShape,
        [&](const BayManoeuvre::Pose& p, float margin) { return scene.clear(p, margin); });
    EXPECT_TRUE(driveThrough(again, scene, parked));
}

}  // namespace
