// A garage vehicle drawn twice with different paint, rim and window options:
// the pictures differ where the body, the rims and the windows project, and
// nowhere else that matters (the floor stays).
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/PropKit.h"
#include "content/VehicleTemplates.h"
#include "menu/vehicledata.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraView.h"
#include "platform/render/Lighting.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/window/OffscreenRenderer.h"
#include "tests/platform/TestEngine.h"

using namespace platform;

namespace {

// SetUp builds the scene first and opens the renderer last. `camera` and `looks` point at
// components owned by the engine in `t`. `t` is declared before `renderer`, so the renderer is
// destroyed while its engine still exists.
struct VehicleLook : ::testing::Test {
    static constexpr glm::ivec2 kSize{640, 360};

    testing_support::TestEngine t;
    std::unique_ptr<OffscreenRenderer> renderer;
    CameraView* camera = nullptr;
    parkline::vehicledata* looks = nullptr;

    void SetUp() override {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        t.device.setResolution(kSize.x, kSize.y, false);
        t.engine.createObject("Light").addComponent<Lighting>();
        // The slab is 0.1 thick and centred at y = -0.05, so its top lies at y = 0, the height at
        // which the floor spot is sampled.
        parkline::PropKit::boxPart(t.engine.createObject("floor"), "floor", {0, -0.05f, 0},
                                   {30, 0.1f, 30}, "test floor", {0.3f, 0.3f, 0.32f, 1});
        // The display copy, as the showroom builds it.
        auto cars = parkline::VehicleTemplates::vehicles([](GameObject& v) {
            // With controller, collider and rigid body gone, physics has nothing to move. The car
            // stands at the same place in both captures, so fixed world points can be compared.
            Engine& e = v.engine();
            e.destroy(*v.getComponent<VehicleController>());
            e.destroy(*v.getComponent<BoxCollider>());
            e.destroy(*v.getComponent<RigidBody>());
        });
        GameObject& car = t.engine.instantiate(cars[0]);
        looks = car.getComponent<parkline::vehicledata>();
        // From the car's left, level with the wheels.
        GameObject& eye = t.engine.createObject("camera");
        eye.setLocalPosition({-7, 0.9f, 0});
        eye.setLocalRotation(eulerDegrees(0, 90, 0));
        camera = &eye.addComponent<CameraView>();
        camera->fieldOfView = 40;
        t.frames(40);  // past the first look
        std::string error;
        renderer = OffscreenRenderer::open(t.engine, kSize, &error);
        // A skip in SetUp also keeps the test body from running, which is why the body uses
        // `renderer` without checking it.
        if (!renderer) GTEST_SKIP() << "no GL context here: " << error;
        ASSERT_TRUE(renderer->renderer().ok());
    }
    // Projects a world point to a pixel of the capture and returns its colour as 0 to 1 per
    // channel, leaving alpha out. The point must be in the camera's view. Rows are 640 pixels of 4
    // bytes, so pixel (320, 180) starts at byte (180 * 640 + 320) * 4 = 462080.
    glm::vec3 colourAt(const std::vector<uint8_t>& rgba, const glm::vec3& world) const {
        const auto p = camera->project(world, glm::vec2(kSize));
        EXPECT_TRUE(p.has_value());
        const int x = std::clamp(int(p->x), 0, kSize.x - 1),
                  y = std::clamp(int(p->y), 0, kSize.y - 1);
        const uint8_t* px = &rgba[(size_t(y) * size_t(kSize.x) + size_t(x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.0f;
    }
};

TEST_F(VehicleLook, PaintRimsAndTintEachChangeTheirOwnPart) {
    ASSERT_NE(looks, nullptr);
    const auto before = renderer->capture();
    looks->setBodyTexture(4);
    looks->setRimColor(3);
    looks->setWindowTintColor(5);
    t.frames(1);
    const auto after = renderer->capture();
    struct Spot {
        const char* what;
        glm::vec3 at;
        // Two colours are at most the square root of 3, about 1.73, apart, so a `most` of 10 sets
        // no upper limit.
        float least, most;  // colour distance between the pictures
    };
    const Spot spots[] = {
        {"body side", {-0.96f, 0.45f, 0.0f}, 0.3f, 10},
        {"front hub", {-1.0f, 0.34f, 1.606f}, 0.3f, 10},
        {"side window", {-0.82f, 1.18f, -0.2f}, 0.08f, 10},
        {"floor", {-3.0f, 0.0f, 2.5f}, 0, 0.02f},
    };
    for (const Spot& s : spots) {
        const float d = glm::length(colourAt(before, s.at) - colourAt(after, s.at));
        EXPECT_GE(d, s.least) << s.what;
        EXPECT_LE(d, s.most) << s.what;
    }
}

}  // namespace
