// The renderer keeps its look: scenes drawn at 1280x720 on this machine's
// rasteriser match pictures drawn before its speed work, within a small
// per-pixel tolerance. Rewrite the pictures (after a wanted change of look,
// or of the levels' content) with PARKLINE_WRITE_PICTURES=1 and look at them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "content/Scenes.h"
#include "platform/testsupport/DemoScene.h"
#include "platform/window/OffscreenRenderer.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "tests/render/Picture.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

using testing_support::kSize;
// A pixel differs when a channel is off by more than this; a picture matches
// when at most this share of its pixels differ.
constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.004;

void level(TestEngine& t, int mode, int number) {
    parkline::Scenes::install(t.engine);
    PrefStore& prefs = t.engine.prefs();
    state::keys::Mode.write(prefs, mode);
    state::keys::CurrentLevel.write(prefs, number);
    state::keys::CurrentVehicle.write(prefs, 0);
    state::keys::FirstTimeLevel.write(prefs, 1);
    t.engine.loadSceneNow("GameScene");
    t.engine.run(7.0);  // past the camera's fly-in, the HUD up
}

struct Case {
    const char* name;
    int quality;
    std::function<void(TestEngine&)> build;
};

const Case kCases[] = {
    {"gamescene_m0_l1_q2", 2, [](TestEngine& t) { level(t, 0, 1); }},
    {"gamescene_m0_l1_q0", 0, [](TestEngine& t) { level(t, 0, 1); }},
    {"gamescene_m1_l30_q2", 2, [](TestEngine& t) { level(t, 1, 30); }},
    {"demo_lot_q2", 2,
     [](TestEngine& t) {
         DemoScene::build(t.engine, {});
         t.frames(10);
     }},
};

struct ReferencePicture : ::testing::TestWithParam<Case> {};

std::string path(const Case& c) {
    return std::string(PARKLINE_SOURCE_DIR) + "/tests/render/pictures/" + c.name + ".png";
}

}  // namespace

TEST_P(ReferencePicture, MatchesThePictureDrawnBefore) {
    const Case& c = GetParam();
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TestEngine t;
    t.device.setResolution(kSize.x, kSize.y, false);
    c.build(t);
    std::string error;
    auto r = OffscreenRenderer::open(t.engine, kSize, &error);
    if (!r) GTEST_SKIP() << "no GL context here: " << error;
    r->renderer().setQuality(c.quality);
    const std::vector<uint8_t> now = r->capture();
    if (std::getenv("PARKLINE_WRITE_PICTURES")) {
        ASSERT_TRUE(OffscreenRenderer::writePng(path(c), now, kSize));
        return;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* before = stbi_load(path(c).c_str(), &w, &h, &channels, 4);
    ASSERT_NE(before, nullptr) << "no reference picture " << path(c);
    ASSERT_EQ(glm::ivec2(w, h), kSize);
    size_t differing = 0;
    for (size_t p = 0; p < size_t(w) * size_t(h); ++p)
        for (size_t ch = 0; ch < 3; ++ch)
            if (std::abs(int(now[p * 4 + ch]) - int(before[p * 4 + ch])) > kChannelTolerance) {
                ++differing;
                break;
            }
    stbi_image_free(before);
    const double share = double(differing) / (double(w) * double(h));
    if (share > kMaxDifferingShare)
        OffscreenRenderer::writePng(
            std::string(PARKLINE_BINARY_DIR) + "/pictures/" + c.name + "_now.png", now, kSize);
    EXPECT_LE(share, kMaxDifferingShare)
        << c.name << ": " << differing << " pixels differ (written to pictures/ in the build)";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferencePicture, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
