// The parking-jam scene as its builder makes it: bad levels passed over with
// their reason, the next button's interstitial counter, and moves by keys and
// by pointer on the lot.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "ads/AdsCallerManager.h"
#include "content/AdSetup.h"
#include "content/ParkingJamScene.h"
#include "parkingjam/JamGameController.h"
#include "parkingjam/JamLotView.h"
#include "parkingjam/ParkingjamMnager.h"
#include "parkingjam/puzzle/JamProgress.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/CameraView.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::JamGameController;
using testing_support::TestEngine;

// Level 1: two cars; A (east) is free, B (south) is held by A going north
// and by the bollard going south. Level 2 overlaps, level 3 cannot be
// cleared, level 4 is one free car.
constexpr const char* kLevels = R"({"levels": [
  {"width": 6, "height": 6, "cars": [{"x": 1, "y": 0, "length": 2, "facing": "E"},
                                      {"x": 1, "y": 1, "length": 2, "facing": "S"}],
   "obstacles": [{"x": 1, "y": 3, "kind": "bollard"}]},
  {"width": 6, "height": 6, "cars": [{"x": 0, "y": 0, "length": 2, "facing": "E"},
                                      {"x": 1, "y": 0, "length": 2, "facing": "S"}]},
  {"width": 6, "height": 6, "cars": [{"x": 1, "y": 0, "length": 2, "facing": "E"}],
   "obstacles": [{"x": 0, "y": 0, "kind": "kiosk"}, {"x": 3, "y": 0, "kind": "planter"}]},
  {"width": 6, "height": 6, "cars": [{"x": 2, "y": 2, "length": 3, "facing": "N"}]}
]})";

struct JamScene {
    TestEngine t;
    platform::LogCapture log;

    explicit JamScene(int levelReached = 0, const char* levels = kLevels) {
        t.prefs.setInt(jam::JamProgress::kLevel, levelReached);
        auto list = jam::LevelFile::parse(levels, "levels.json").levels;
        t.engine.setBuildList({{"Zede Viv", [list](platform::Engine& e) {
                                    parkline::ParkingJamScene::buildWith(e, list);
                                }}});
        t.engine.loadSceneNow("Zede Viv");
        t.frames(1);
    }
    JamGameController& game() { return *t.engine.findComponent<JamGameController>(true); }
    int carsLeft() { return game().session() ? game().session()->carsLeft() : -1; }
    void key(platform::Key k) {
        auto& in = platform::Input::of(t.engine);
        in.setKey(k, true);
        t.frames(1);
        in.setKey(k, false);
        t.frames(1);
    }
};

TEST(ParkingJamScene, PassesOverBadLevelsNamingThem) {
    JamScene s(1);
    EXPECT_EQ(s.game().levelIndex(), 3);
    EXPECT_TRUE(s.log.contains(platform::LogLevel::Error,
                               "levels.json: level 2: car 1 overlaps car 0 at (1, 0); skipped"));
    EXPECT_TRUE(s.log.contains(platform::LogLevel::Error,
                               "levels.json: level 3: the lot cannot be cleared; skipped"));
    EXPECT_TRUE(s.log.contains("Analytics: parkinhjam_4_start"));
    s.game().NextComp();  // past the end: round to the first level
    EXPECT_EQ(s.game().levelIndex(), 0);
}

TEST(ParkingJamScene, NoPlayableLevelIsLoggedAndNothingBreaks) {
    JamScene s(0, R"({"levels": [{"width": 6, "height": 6, "cars": []}]})");
    EXPECT_TRUE(s.log.contains(platform::LogLevel::Error,
                               "Parking jam: no playable level in the level list"));
    EXPECT_EQ(s.game().session(), nullptr);
    s.game().NextComp();
    s.game().SolveNow();
    s.game().Hint();
    s.key(platform::Key::Tab);
    s.t.frames(5);
    EXPECT_FALSE(s.game().levelFinished());
}

TEST(ParkingJamScene, NextAsksForAnInterstitialOnlyBelowTwo) {
    struct Case {
        int adLevels, asked, after;
    };
    const Case cases[] = {{0, 3, 0}, {1, 3, 0}, {2, 0, 5}, {5, 0, 8}};
    for (const Case& c : cases) {
        JamScene s;
        s.game().adLevels = c.adLevels;
        const int before = s.game().interstitialsAsked();
        for (int i = 0; i < 3; ++i)
            s.game().NextComp();
        EXPECT_EQ(s.game().interstitialsAsked() - before, c.asked) << "adLevels " << c.adLevels;
        EXPECT_EQ(s.game().adLevels, c.after) << "adLevels " << c.adLevels;
    }
}

TEST(ParkingJamScene, KeysChooseACarAndDriveIt) {
    JamScene s;
    s.key(platform::Key::Tab);  // car 0
    s.key(platform::Key::Tab);  // car 1
    EXPECT_EQ(s.game().selected(), 1);
    s.key(platform::Key::Up);  // north: car 0 is in the way
    EXPECT_EQ(s.game().session()->bumps(), 1);
    EXPECT_EQ(s.carsLeft(), 2);
    s.key(platform::Key::Left);  // not along car 1: nothing
    EXPECT_EQ(s.game().session()->moves(), 1);
    s.t.frames(60);
    s.key(platform::Key::C);  // undo the bump
    EXPECT_EQ(s.game().session()->bumps(), 0);
    s.key(platform::Key::Tab);  // round to car 0
    s.key(platform::Key::Enter);
    EXPECT_EQ(s.carsLeft(), 1);
    s.key(platform::Key::G);
    ASSERT_TRUE(s.game().hint());
    EXPECT_EQ(s.game().hint()->car, 1);
    // Back pauses and resumes, and closes the skins.
    s.key(platform::Key::Escape);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 0);
    s.key(platform::Key::Escape);
    EXPECT_EQ(s.t.engine.clock().timeScale(), 1);
    s.game().OpenSkins();
    s.key(platform::Key::Escape);
    EXPECT_FALSE(s.game().skinsPanel.get()->activeSelf());
    EXPECT_EQ(s.t.engine.clock().timeScale(), 1);
}

// Counts the banner calls; showing the bottom banner fails, which the scene
// must shrug off.
struct RecordingAds : parkline::AdsCallerManager {
    int shown = 0, hidden = 0, topHidden = 0;
    void ShowBottomBanner() override {
        ++shown;
        throw std::runtime_error("no banner today");
    }
    void HideBottomBanner() override { ++hidden; }
    void HideTopBanner() override { ++topHidden; }
};

TEST(ParkingJamScene, BannerWishIsPolledEveryFifthFrame) {
    TestEngine t;
    t.device.online = false;
    auto& ads = t.engine.createObject("ads").addComponent<RecordingAds>();
    ASSERT_EQ(parkline::AdsCallerManager::Instance(), &ads);
    auto list = jam::LevelFile::parse(kLevels, "levels.json").levels;
    t.engine.setBuildList({{"Zede Viv", [list](platform::Engine& e) {
                                parkline::ParkingJamScene::buildWith(e, list);
                            }}});
    t.engine.loadSceneNow("Zede Viv");
    t.frames(1);
    auto& pm = *t.engine.findComponent<parkline::ParkingjamMnager>(true);
    EXPECT_EQ(pm.activeBannerInt, 1);
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(ads.hidden, 1);  // created hidden, then shown at start
    const int top = ads.topHidden;
    t.frames(10);
    EXPECT_EQ(ads.topHidden - top, 2) << "the top banner is asked hidden every fifth frame";
    EXPECT_EQ(ads.hidden, 1) << "a shown banner is left alone";
    pm.Home();  // offline: at once; "MainMenu" is not in this build list
    EXPECT_EQ(ads.hidden, 2);
    t.frames(10);
    EXPECT_EQ(ads.hidden, 4) << "a hidden banner is kept hidden every fifth frame";
}

TEST(ParkingJamScene, ArrowsReachTheButtonsOnlyWhileAPanelIsUp) {
    JamScene s;
    auto& ui = s.t.engine.addSystem<platform::UiInput>(s.t.engine);
    s.t.frames(1);
    EXPECT_FALSE(ui.menuNavigation) << "the arrows drive cars";
    s.game().OpenSkins();
    s.t.frames(1);
    EXPECT_TRUE(ui.menuNavigation);
    s.game().CloseSkins();
    s.t.frames(1);
    EXPECT_FALSE(ui.menuNavigation);
    s.t.engine.setBuildList(
        {{"Zede Viv", [](platform::Engine&) {}}, {"MainMenu", [](platform::Engine&) {}}});
    s.t.engine.loadScene("MainMenu");
    s.t.frames(2);
    EXPECT_TRUE(ui.menuNavigation) << "the next scene's buttons get the arrows back";
}

TEST(ParkingJamScene, TapAndSwipeOnTheLot) {
    JamScene s;
    auto& view = *s.game().view.get();
    const auto& board = s.game().session()->board();
    const glm::vec2 screen(s.t.device.screen().width, s.t.device.screen().height);
    auto at = [&](int car) {
        return *view.camera->project(view.carCentre(board.cars[size_t(car)]), screen);
    };
    // Car 1 faces south, into the bollard: a swipe north (up the screen)
    // drives it back, but car 0 is still there.
    s.game().pointerRelease(at(1), {0, -80});
    EXPECT_EQ(s.game().session()->bumps(), 1);
    s.t.frames(60);
    s.game().pointerRelease(at(0), {0, 0});  // a tap: forward, east, clear
    EXPECT_EQ(s.carsLeft(), 1);
    s.t.frames(60);
    s.game().pointerRelease(at(1), {0, -80});
    EXPECT_EQ(s.carsLeft(), 0);
    s.game().pointerRelease(at(1) + glm::vec2(400, 0), {0, 0});  // empty tarmac
    EXPECT_EQ(s.game().session()->moves(), 3);
}

// On a phone, a monitor and a wide screen, with the bottom banner the scene
// asks for: every play button whole on the screen and clear of the banner.
TEST(ParkingJamScene, PlayButtonsStayOnScreenAndClearOfTheBanner) {
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(1680, 720)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        TestEngine t;
        parkline::AdSetup::forScenario(t.engine, "");
        t.engine.setBuildList({parkline::ParkingJamScene::entry()});
        t.engine.loadSceneNow("Zede Viv");
        t.frames(3);
        // Asked again once the advertising objects this scene made are ready.
        t.engine.findComponent<parkline::ParkingjamMnager>()->SetActiveBannerInt(1);
        t.frames(3);
        std::map<std::string, std::pair<glm::vec2, glm::vec2>> boxes;
        for (const auto& n : platform::UiLayout::build(t.engine, screen)) {
            const glm::vec2 a = platform::UiLayout::toScreen(n, n.min);
            const glm::vec2 b = platform::UiLayout::toScreen(n, n.max);
            boxes[n.object->name()] = {glm::min(a, b), glm::max(a, b)};
        }
        ASSERT_TRUE(boxes.count("AdBannerStrip")) << "no banner shown";
        const auto [bannerMin, bannerMax] = boxes["AdBannerStrip"];
        for (const char* name : {"UndoBtn", "HintBtn", "RestartBtn", "SkinsBtn", "SkipButton"}) {
            ASSERT_TRUE(boxes.count(name)) << name;
            const auto [lo, hi] = boxes[name];
            EXPECT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= screen.x && hi.y <= screen.y)
                << name << " leaves the screen";
            const bool covered = lo.x < bannerMax.x && bannerMin.x < hi.x && lo.y < bannerMax.y &&
                                 bannerMin.y < hi.y;
            EXPECT_FALSE(covered) << "the banner covers " << name;
        }
    }
}

}  // namespace
