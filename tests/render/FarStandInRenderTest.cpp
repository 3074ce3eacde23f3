// Small things far away are drawn with a few flat faces, and still show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/window/OffscreenRenderer.h"
#include "tests/platform/TestEngine.h"
#include "tests/render/Picture.h"

using namespace platform;

namespace {

using testing_support::kSize;

}  // namespace

TEST(FarStandIn, AFarRoundThingIsDrawnWithFewFacesAndStillShows) {
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::TestEngine t;
    t.device.setResolution(kSize.x, kSize.y, false);
    auto ball = std::make_shared<Mesh>(MeshBuilder::sphere(0.5f));
    auto red = std::make_shared<Material>();
    red->color = {0.9f, 0.1f, 0.1f, 1.0f};
    // One ball near (about 60 pixels across), one far (about 10).
    const glm::vec3 places[] = {{-1.0f, 0.0f, 5.0f}, {3.0f, 0.0f, 60.0f}};
    for (glm::vec3 p : places) {
        GameObject& o = t.engine.createObject("ball");
        o.setLocalPosition(p);
        o.addComponent<MeshView>(ball, red).castShadows = false;
    }
    GameObject& eye = t.engine.createObject("camera");
    auto& camera = eye.addComponent<CameraView>();
    t.frames(2);
    std::string error;
    auto r = OffscreenRenderer::open(t.engine, kSize, &error);
    if (!r) GTEST_SKIP() << "no GL context here: " << error;
    const std::vector<uint8_t> rgba = r->capture();
    // The near ball whole, the far one as a hull of under half its faces.
    const long triangles = r->renderer().stats().scene.triangles;
    EXPECT_GE(triangles, long(ball->triangleCount()));
    EXPECT_LT(triangles, long(ball->triangleCount()) * 3 / 2);
    for (glm::vec3 p : places) {
        const auto at = camera.project(p, glm::vec2(kSize));
        ASSERT_TRUE(at.has_value());
        const uint8_t* px = &rgba[(size_t(at->y) * size_t(kSize.x) + size_t(at->x)) * 4];
        EXPECT_GT(px[0], 2 * px[1]) << "no ball at " << p.z << " m";
        EXPECT_GT(px[0], 2 * px[2]) << "no ball at " << p.z << " m";
    }
}
