#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/RigidBody.h"
#include "platform/testsupport/DriveTestLevel.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/platform/TestEngine.h"

using namespace platform;

namespace {

// Bit pattern of the car's pose after each second of a scripted drive that
// steers, brakes and hits the wall.
std::vector<uint64_t> driveTrace() {
    testing_support::TestEngine t;
    DriveTestLevel level = DriveTestLevel::build(t.engine);
    std::vector<uint64_t> trace;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const float steer = frame < 180 ? 0.0f : (frame < 300 ? 0.6f : -0.4f);
        const float brake = (frame / 60) % 3 == 2 ? 0.5f : 0.0f;
        level.controller->setInputs(steer, 1.0f - brake, brake);
        t.engine.step(1.0 / 60.0);
        if (frame % 60 == 59) {
            const Pose p = level.car->worldPose();
            uint64_t h = 1469598103934665603ull;
            const float values[] = {p.position.x, p.position.y, p.position.z, p.rotation.w,
                                    p.rotation.x, p.rotation.y, p.rotation.z};
            for (float v : values) {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
            trace.push_back(h);
        }
    }
    return trace;
}

}  // namespace

// The same inputs on the same build give the same state at every second, so
// a recorded run can be replayed.
TEST(Determinism, SameInputsGiveTheSameDrive) {
    const auto first = driveTrace();
    const auto second = driveTrace();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), first.back());  // the car did move
}
