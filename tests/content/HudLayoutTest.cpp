/*
 * Measures the gameplay HUD as it is laid out on screen and checks what the player can see and
 * press. Tests start level 2 of simple mode, either through Hud, which brings up the crowded
 * driving view, or through loadLevelTwo, which stops after one frame. Laid-out nodes become Boxes
 * in screen coordinates, and the layout tests compare these for overlap, spacing and centring. The
 * other tests look at the floor, the loading screen and the tutorial hints. Preferences have to be
 * written before the level starts, since the scene is built from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "platform/render/CameraView.h"
#include "platform/render/MeshView.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLayout.h"
#include "play/GameplayCameras.h"
#include "play/GameplayManager.h"
#include "play/LoadingBar.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "tests/play/DesignedLevelStart.h"

namespace {

using platform::GameObject;
using testing_support::TestEngine;

// A named rectangle on the screen. Both tests below rely on min being the smaller corner on each
// axis, which screenBox ensures.
struct Box {
    std::string name;
    glm::vec2 min, max;
    // The comparisons are strict, so boxes that only share an edge do not overlap: x ranges 0 to
    // 100 and 100 to 200 are clear of each other.
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // Shared edges count as inside here, so a box contains another of exactly its own size.
    bool contains(const Box& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && max.x >= o.max.x && max.y >= o.max.y;
    }
};

// The conversion may swap which corner is the smaller one, so the corners are sorted on each axis:
// (10, 90) and (50, 20) give min (10, 20) and max (50, 90).
Box screenBox(const platform::UiNode& n) {
    const glm::vec2 a = platform::UiLayout::toScreen(n, n.min);
    const glm::vec2 b = platform::UiLayout::toScreen(n, n.max);
    return {n.object->name(), glm::min(a, b), glm::max(a, b)};
}

// Takes a press over it (a picture that catches pointers blocks what is under it).
bool catches(const GameObject& o) {
    if (const auto* img = o.getComponent<platform::Image>();
        img && img->raycastTarget && img->enabled())
        return true;
    // Any pointer target counts, even one that is not accepting pointers now. This is wider than
    // interactive(), so a control that declines presses is still tested as something that may
    // cover another.
    for (const auto& c : o.components())
        if (dynamic_cast<const platform::PointerTarget*>(c.get())) return true;
    return false;
}

// Tells whether the object can be pressed at this moment: one of its pointer targets must accept
// pointers.
bool interactive(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const platform::PointerTarget*>(c.get());
            t && t->acceptsPointer())
            return true;
    return false;
}

// The running level 2 of simple mode on a screen of that size, with the
// parking camera and a notice up; both control layouts.
struct Hud {
    TestEngine t;
    parkline::GameplayManager* gm = nullptr;
    explicit Hud(glm::ivec2 screen, int controls) {
        // The settings and the screen size are in place before the level starts, so the HUD is
        // built for them from its first frame.
        state::keys::FrontCam.write(t.prefs, 0);
        state::keys::Controls.write(t.prefs, controls);
        t.device.setResolution(screen.x, screen.y, false);
        gm = testing_support::startDesignedLevel(t, 0, 2);
        // A failed start leaves gm null and the rest of the setup undone; a test must assert gm
        // before it uses anything else.
        if (!gm) return;
        gm->cameras()->Detected();
        gm->CheckpointReached();
        // The hints a level may show while driving, all at once.
        for (const char* hint :
             {"DriveBtnTut", "BrakeTutBtn", "ParkTutBtn", "Steeringtut", "Gearobject"})
            t.engine.findAny(hint)->setActive(true);
        // One frame with the camera, the notice and the hints all up, so the boxes are measured on
        // a settled HUD.
        t.frames(1);
    }
    // Shown elements of the HUD's canvas (the drag area lies under it).
    std::vector<platform::UiNode> nodes(glm::vec2 screen) {
        // Lays out the whole interface anew at each call and keeps the canvas with everything
        // below it, so changes made since the last call are included.
        std::vector<platform::UiNode> out;
        GameObject* canvas = t.engine.find("Canvas");
        for (const auto& n : platform::UiLayout::build(t.engine, screen))
            if (n.object == canvas || n.object->isDescendantOf(*canvas)) out.push_back(n);
        return out;
    }
};

// Level 2 of simple mode in the real scene, after its first frame.
parkline::GameplayManager* loadLevelTwo(TestEngine& t) {
    state::keys::Mode.write(t.prefs, 0);
    state::keys::CurrentLevel.write(t.prefs, 2);
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    // Only one frame runs, so the loading screen is still up on return. The loading test depends
    // on that.
    t.frames(1);
    return t.engine.findComponent<parkline::GameplayManager>();
}

}  // namespace

TEST(HudLayout, NothingOverlapsAndTheParkingViewIsFramedClearOfTheButtons) {
    // The screens are 16:9, 4:3 and 21:9 at the same height. With two control layouts that makes
    // six runs, each with an engine of its own.
    for (glm::ivec2 screen :
         {glm::ivec2(1920, 1080), glm::ivec2(1440, 1080), glm::ivec2(2520, 1080)})
        for (int controls : {0, 1}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " controls " +
                         std::to_string(controls));
            Hud h(screen, controls);
            ASSERT_TRUE(h.gm);
            std::vector<Box> buttons;
            const Box* banner = nullptr;
            Box frame{"ParkingViewFrame", {}, {}};
            bool framed = false;
            std::vector<Box> all;
            std::vector<std::pair<Box, const GameObject*>> blockers, controls;
            for (const auto& n : h.nodes(glm::vec2(screen))) {
                all.push_back(screenBox(n));
                // Every node goes into at most one of the two groups: what can be pressed is a
                // control, and what merely catches presses is a blocker. A control that covers
                // another control is found by the pairwise check instead.
                if (interactive(*n.object)) {
                    buttons.push_back(all.back());
                    controls.push_back({all.back(), n.object});
                } else if (catches(*n.object)) {
                    blockers.push_back({all.back(), n.object});
                }
                if (n.object->name() == "ParkingViewFrame") frame = all.back(), framed = true;
            }
            // The banner pointer is taken only once the list is complete, because a later
            // push_back could move the boxes and leave it dangling.
            for (const Box& b : all)
                if (b.name == "Checkpoint") banner = &b;
            // Without a fair number of buttons the pairwise checks below would pass on an almost
            // empty HUD.
            ASSERT_GT(buttons.size(), 10u);
            for (size_t i = 0; i < buttons.size(); ++i) {
                const Box& b = buttons[i];
                EXPECT_TRUE(b.min.x >= 0 && b.min.y >= 0 && b.max.x <= float(screen.x) &&
                            b.max.y <= float(screen.y))
                    << b.name << " leaves the screen";
                // Starting at i + 1 visits each pair once and never compares a button with itself:
                // 11 buttons make 55 pairs.
                for (size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(b.overlaps(buttons[j])) << b.name << " and " << buttons[j].name;
                ASSERT_TRUE(banner);
                EXPECT_FALSE(banner->overlaps(b)) << "the notice covers " << b.name;
            }
            // Nothing that catches presses lies over a control it does not belong to.
            for (const auto& [b, blocker] : blockers)
                for (const auto& [c, control] : controls) {
                    // An overlap is expected within one branch of the tree: a picture drawn inside
                    // its button, or a button standing on its panel. Hence the check in both
                    // directions.
                    const bool related =
                        blocker->isDescendantOf(*control) || control->isDescendantOf(*blocker);
                    EXPECT_FALSE(!related && b.overlaps(c)) << b.name << " blocks " << c.name;
                }
            GameObject* camera = h.gm->cameras()->CarSensitivityCam.get();
            ASSERT_TRUE(camera && camera->activeSelf());
            const glm::vec4 px =
                camera->getComponent<platform::CameraView>()->pixelRect(glm::vec2(screen));
            // The pixel rectangle holds x, y, width and height, so the far corner is a sum: (100,
            // 50, 400, 300) ends at (500, 350).
            const Box view{"parking view", {px.x, px.y}, {px.x + px.z, px.y + px.w}};
            ASSERT_TRUE(framed) << "the parking view has no frame";
            // The frame has to enclose the camera's picture, so keeping the frame clear of the
            // buttons below keeps the picture clear of them as well.
            EXPECT_TRUE(frame.contains(view));
            for (const Box& b : buttons) {
                EXPECT_FALSE(frame.overlaps(b)) << "the parking view covers " << b.name;
            }
        }
}

// At the lowest quality the ground is the flat floor, not nothing.
TEST(GameSceneFloor, TheFlatFloorShowsAtQualityZero) {
    TestEngine t;
    state::keys::Quality.write(t.prefs, 0);
    auto* gm = loadLevelTwo(t);
    GameObject* flat = gm->SpriteFloor.get();
    ASSERT_TRUE(flat && flat->activeInTree());
    const auto* look = flat->getComponent<platform::MeshView>();
    ASSERT_TRUE(look && look->activeAndEnabled() && look->mesh && look->material);
    // The detailed floor renderers must be off, or they would be drawn together with the flat
    // floor.
    for (auto& r : gm->floorRenderer)
        EXPECT_FALSE(r.get()->enabled());
}

// The loading screen shows a picture that exists, readable text on it and a
// bar that fills over the loading time.
TEST(LoadingScreen, ARealPictureReadableTextAndAFillingBar) {
    TestEngine t;
    auto* gm = loadLevelTwo(t);
    ASSERT_TRUE(gm->LoadingPanel.get()->activeInTree());
    const auto atlas = platform::SpriteAtlas::standard();
    const auto* picture = gm->loadingimage.get();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(atlas->find(picture->sprite)) << "no picture \"" << picture->sprite << "\"";
    const glm::vec4 panel = gm->LoadingPanel.get()->getComponent<platform::Image>()->color;
    const auto* text = t.engine.find("loadingText")->getComponent<platform::Text>();
    // Weighs the channels by how bright they look. White on black differs by 1.0 and passes; white
    // on middle grey differs by just 0.5 and does not. The absolute value allows light text on
    // dark or dark on light.
    const auto luminance = [](glm::vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_GT(std::abs(luminance(text->color) - luminance(panel)), 0.5f);
    const auto* bar = t.engine.find("LoadingBar")->getComponent<parkline::LoadingBar>();
    t.engine.run(1.0);
    // Half full after one second means a fill time of about two seconds. After 0.9 s more the bar
    // should stand near 0.95, hence the limit of 0.9 below.
    EXPECT_NEAR(bar->progress(), 0.5, 0.05);
    t.engine.run(0.9);
    EXPECT_GT(bar->progress(), 0.9);
}

// Each tutorial hint shows a picture of the control it teaches (its sprite
// is named after it) and a line of text.
TEST(TutorialHints, EachShowsItsPictureAndALine) {
    TestEngine t;
    loadLevelTwo(t);
    const auto atlas = platform::SpriteAtlas::standard();
    for (const char* name :
         {"DriveBtnTut", "BrakeTutBtn", "ParkTutBtn", "Steeringtut", "Gearobject", "tut"}) {
        SCOPED_TRACE(name);
        GameObject* hint = t.engine.findAny(name);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->getComponent<platform::Image>()->sprite, name);
        const platform::SpriteInfo* picture = atlas->find(name);
        ASSERT_TRUE(picture);
        // The width must exceed twice the height, leaving room for the line beside the picture:
        // 400 by 150 passes, 300 by 150 does not.
        EXPECT_GT(picture->pixels.x, 2 * picture->pixels.y) << "a card: picture and line";
        // The text is a direct child named after the hint, such as "DriveBtnTut text".
        GameObject* line = hint->findChild(std::string(name) + " text");
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->getComponent<platform::Text>()->text.empty());
    }
}

namespace {

// Screen boxes of the named objects, in that order, once `panel` is open.
std::vector<Box> panelBoxes(TestEngine& t, GameObject& panel, glm::vec2 screen,
                            const std::vector<std::string>& names) {
    // The panel is shown before the layout is built, so that its buttons are part of it.
    panel.setActive(true);
    // A name that is not found adds nothing, and one found twice adds two boxes. Callers therefore
    // check the count before they index.
    std::vector<Box> out;
    for (const std::string& name : names)
        for (const auto& n : platform::UiLayout::build(t.engine, screen))
            if (n.object->name() == name && n.object->isDescendantOf(panel))
                out.push_back(screenBox(n));
    return out;
}

}  // namespace

// The pause panel's three buttons stand in one column down the middle.
TEST(HudLayout, ThePauseColumnIsCentred) {
    TestEngine t;
    loadLevelTwo(t);
    const glm::vec2 screen(1920, 1080);
    const auto boxes = panelBoxes(t, *t.engine.findAny("PausePanel"), screen,
                                  {"ResumeBTN", "RestartPauseBTN", "HomePauseBTN"});
    ASSERT_EQ(boxes.size(), 3u);
    // On this screen the middle is x = 960, and each button's own centre may miss it by one pixel
    // at most.
    for (const Box& b : boxes)
        EXPECT_NEAR((b.min.x + b.max.x) / 2, screen.x / 2, 1.0f) << b.name;
}

// The result panels' HOME, RESTART and the way on (NEXT, SKIP): the same
// gap between each pair, and the row centred.
TEST(HudLayout, TheResultButtonsAreEvenlySpaced) {
    // The names run from left to right, since the gaps below are taken between neighbours in this
    // order.
    const std::pair<const char*, std::vector<std::string>> panels[] = {
        {"MissionCompletePanel", {"HomeBTN", "RestartBTN", "NextBTN"}},
        {"MissionFailPanel", {"HomeFailBTN", "RestartFailBTN", "SkipButton"}}};
    for (const auto& [panel, names] : panels) {
        SCOPED_TRACE(panel);
        // A new engine for each panel, so the first one is not still open when the second is
        // measured.
        TestEngine t;
        loadLevelTwo(t);
        const glm::vec2 screen(1920, 1080);
        const auto boxes = panelBoxes(t, *t.engine.findAny(panel), screen, names);
        ASSERT_EQ(boxes.size(), 3u);
        // A gap is the next box's left edge minus this one's right edge: boxes at 100 to 300, 350
        // to 550 and 600 to 800 give 50 and 50.
        const float left = boxes[1].min.x - boxes[0].max.x;
        const float right = boxes[2].min.x - boxes[1].max.x;
        // Buttons that overlap equally would have equal negative gaps, so equal spacing alone is
        // not enough.
        EXPECT_GT(left, 0.0f);
        EXPECT_NEAR(left, right, 1.0f);
        EXPECT_NEAR((boxes[0].min.x + boxes[2].max.x) / 2, screen.x / 2, 1.0f);
    }
}
