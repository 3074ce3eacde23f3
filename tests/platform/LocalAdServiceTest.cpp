// The local advertising service: its settings file, callback delivery and
// the cards it shows.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ads/AdServiceHost.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/TestEngine.h"

namespace {

using platform::AdKind;
using platform::LocalAdConfig;
using platform::LocalAdService;

// The delays are given both as a fraction (0.5) and as whole numbers (1, 5, 2), and both forms
// must be read into the floating-point fields.
TEST(LocalAdConfig, ReadsEveryKeyOverTheDefaults) {
    platform::test::TempDir dir;
    auto load = LocalAdConfig::read(platform::test::TempDir::writeBytes(dir.path / "ads.json", R"({
  "init_state": 500, "init_delay": 0.5, "load_delay": 1, "interstitial": "no_fill",
  "rewarded": "show_fails", "rewarded_action": "close_early", "reward_after": 5,
  "close_after": 2, "autoreload": false, "error_code": 9, "error_message": "none"
})"));
    ASSERT_TRUE(load.config) << load.error;
    const LocalAdConfig& c = *load.config;
    EXPECT_EQ(c.initState, 500);
    EXPECT_DOUBLE_EQ(c.initDelay, 0.5);
    EXPECT_DOUBLE_EQ(c.loadDelay, 1);
    EXPECT_EQ(c.interstitial, LocalAdConfig::Fill::NoFill);
    EXPECT_EQ(c.rewarded, LocalAdConfig::Fill::ShowFails);
    EXPECT_EQ(c.rewardedAction, LocalAdConfig::Action::CloseEarly);
    EXPECT_DOUBLE_EQ(c.rewardAfter, 5);
    EXPECT_DOUBLE_EQ(c.closeAfter, 2);
    EXPECT_FALSE(c.autoreload);
    EXPECT_EQ(c.errorCode, 9);
    EXPECT_EQ(c.errorMessage, "none");
}

TEST(LocalAdConfig, RefusesABrokenFileNamingFileLineAndKey) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;  // each must be in the message
    };
    const Case cases[] = {
        {"{\n  \"load_delay\": 1,\n  \"colour\": 3\n}", {"ads.json", "line 3", "\"colour\""}},
        {"{\n  \"autoreload\": \"yes\"\n}",
         {"ads.json", "line 2", "\"autoreload\"", "true or false"}},
        {"{\n\n  \"interstitial\": \"sometimes\"\n}",
         {"line 3", "\"interstitial\"", "\"no_fill\""}},
        {"{\n  \"load_delay\": -1\n}", {"line 2", "\"load_delay\""}},
        {"{\n  \"init_delay\": 1,\n  \"reward_after\": 5\n", {"ads.json", "line 4"}},
        {"[1, 2]", {"ads.json", "object"}},
    };
    for (const Case& k : cases) {
        platform::test::TempDir dir;
        auto load =
            LocalAdConfig::read(platform::test::TempDir::writeBytes(dir.path / "ads.json", k.text));
        // One bad entry refuses the whole file: the first text has a valid load_delay before the
        // unknown key and still yields no config.
        EXPECT_FALSE(load.config) << k.text;
        for (const auto& part : k.parts)
            EXPECT_NE(load.error.find(part), std::string::npos) << load.error;
    }
}

// An empty component whose reference ties a callback to the life of an object: when the object
// goes with its scene, so does the claim to be called.
struct Owner : platform::Component {};

// A test engine in scene "a" with the local service installed and initialised, so that a test can
// start with its own load calls. The settings are fixed at construction, so a test fills its
// LocalAdConfig first.
struct ServiceRun {
    testing_support::TestEngine t;
    LocalAdService* service;
    explicit ServiceRun(LocalAdConfig c = {}) {
        // The unique_ptr is handed to the host, and the member is a plain pointer that must not be
        // deleted here. The cast to a reference throws if the installed service is of another
        // type, so the pointer is never null.
        service = &dynamic_cast<LocalAdService&>(platform::AdServiceHost::install(
            t.engine, std::make_unique<LocalAdService>(t.engine, c)));
        // Two scenes with one object each; "b" exists so that a test can leave "a" and take its
        // objects down.
        t.engine.setBuildList({{"a", [](platform::Engine& e) { e.createObject("a"); }},
                               {"b", [](platform::Engine& e) { e.createObject("b"); }}});
        t.engine.loadSceneNow("a");
        service->initialise("test", true);
        t.frames(1);
    }
    // Loads an interstitial and puts its card up.
    void showInterstitial() {
        Owner& owner = t.engine.createObject("owner").addComponent<Owner>();
        service->load(AdKind::Interstitial, {owner.ref(), {}, {}});
        // An advertisement that is not loaded yet cannot be shown, so the load gets a frame to
        // finish before show is called.
        t.frames(1);
        platform::AdShowListener l;
        l.owner = owner.ref();
        service->show(AdKind::Interstitial, l);
        t.frames(2);
    }
};

// Loads the same kind twice: first from nothing, then when it is already there, which is the case
// where an immediate callback would be easiest to let slip in.
TEST(LocalAdService, CallbacksComeAtTheEndOfAFrameNeverInsideACall) {
    ServiceRun run;
    Owner& owner = run.t.engine.createObject("owner").addComponent<Owner>();
    int loaded = 0;
    run.service->load(AdKind::Rewarded, {owner.ref(), [&] { ++loaded; }, {}});
    run.t.frames(1);
    ASSERT_TRUE(run.service->ready(AdKind::Rewarded));
    run.service->load(AdKind::Rewarded, {owner.ref(), [&] { ++loaded; }, {}});
    // Still 1 from the first load. A callback made inside the second call would already have
    // raised it to 2.
    EXPECT_EQ(loaded, 1);  // already loaded: still reported later
    run.t.frames(1);
    EXPECT_EQ(loaded, 2);
}

TEST(LocalAdService, DropsCallbacksForAListenerWhoseSceneIsGone) {
    LocalAdConfig c;
    // Long enough that both loads are still waiting when the scene changes; with a short delay
    // they could report before it.
    c.loadDelay = 1;
    ServiceRun run(c);
    Owner& inScene = run.t.engine.createObject("owner").addComponent<Owner>();
    platform::GameObject& kept = run.t.engine.createObject("kept");
    run.t.engine.keepAcrossScenes(kept);
    Owner& survivor = kept.addComponent<Owner>();
    int gone = 0, stays = 0;
    run.service->load(AdKind::Interstitial, {inScene.ref(), [&] { ++gone; }, {}});
    // Both requests are for the same kind and overlap, so each listener has to be judged by its
    // own owner: dropping one must not drop the other.
    run.service->load(AdKind::Interstitial, {survivor.ref(), [&] { ++stays; }, {}});
    run.t.engine.loadSceneNow("b");
    // Ninety frames are 1.5 seconds at 60 a second, past the 1 second delay, so a count of 0 means
    // dropped and not merely late.
    run.t.frames(90);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(stays, 1);
}

TEST(LocalAdService, ShowsOneCardAtATimeAndEachAdvertisementOnce) {
    LocalAdConfig c;
    // Leaves the card up until the test closes it, so that the second show surely meets a card on
    // screen.
    c.rewardedAction = LocalAdConfig::Action::Player;
    ServiceRun run(c);
    Owner& owner = run.t.engine.createObject("owner").addComponent<Owner>();
    std::vector<int> failures;
    // Makes a fresh listener for each show; all of them add to the same list, so the order of the
    // codes tells which show failed and why.
    auto listener = [&] {
        platform::AdShowListener l;
        l.owner = owner.ref();
        l.showFailed = [&](int code, const std::string&) { failures.push_back(code); };
        return l;
    };
    for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded})
        run.service->load(k, {owner.ref(), {}, {}});
    run.t.frames(1);
    run.service->show(AdKind::Rewarded, listener());
    // The interstitial was loaded above, so its refusal can come only from the rewarded card being
    // up.
    run.service->show(AdKind::Interstitial, listener());  // a card is up
    run.t.frames(1);
    ASSERT_TRUE(run.service->cardShown());
    run.service->closeCard();
    // No frame may run between the close and this call: the reload would have its chance, and the
    // show could then succeed instead of reporting kNothingLoaded.
    run.service->show(AdKind::Rewarded, listener());  // shown already, not reloaded yet
    run.t.frames(1);
    EXPECT_EQ(failures,
              (std::vector<int>{LocalAdService::kAlreadyShowing, LocalAdService::kNothingLoaded}));
    EXPECT_TRUE(run.service->ready(AdKind::Rewarded));  // reloaded by itself after the close
}

TEST(LocalAdService, TheInterstitialCloseButtonAppearsAfterItsTime) {
    LocalAdConfig c;
    c.closeAfter = 3;
    ServiceRun run(c);
    run.showInterstitial();
    // Only the two frames in showInterstitial have passed, far short of the 3 seconds.
    EXPECT_EQ(run.t.engine.find(LocalAdService::cardCloseName), nullptr);
    ASSERT_NE(run.t.engine.find(LocalAdService::cardName), nullptr);
    ASSERT_NE(run.t.engine.find("AdBand"), nullptr) << "the countdown's band";
    // Added to the frames already run, this takes the card just past its closeAfter of 3.
    run.t.engine.run(3);
    platform::GameObject* close = run.t.engine.find(LocalAdService::cardCloseName);
    ASSERT_NE(close, nullptr);
    // With nothing left to count, no empty band stays under the card.
    EXPECT_EQ(run.t.engine.find("AdBand"), nullptr);
    // Presses the button directly, without going through UiInput; the next test covers the way
    // from a tap on the screen to the button.
    close->getComponent<platform::Button>()->click();
    run.t.frames(1);
    EXPECT_FALSE(run.service->cardShown());
    EXPECT_EQ(run.t.engine.find(LocalAdService::cardName), nullptr);
}

TEST(LocalAdService, TheCardTakesTapsFromTheGameUntilItsCloseButtonIsPressed) {
    LocalAdConfig c;
    // The close button is there from the start, so the test need not run out a countdown.
    c.closeAfter = 0;
    ServiceRun run(c);
    // The same size is passed to UiLayout::build below, so the centres it gives match the points
    // where the taps land.
    run.t.device.setResolution(1280, 720, false);
    auto& input = run.t.engine.addSystem<platform::UiInput>(run.t.engine);
    platform::GameObject& canvas = run.t.engine.createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    platform::GameObject& hud = run.t.engine.createObject("HudButton", &canvas);
    hud.addComponent<platform::UiRect>(glm::vec2(0), glm::vec2(0), glm::vec2(200));
    hud.setLocalPosition({200, 200, 0});
    hud.addComponent<platform::Image>();
    int hudTaps = 0;
    hud.addComponent<platform::Button>().onClick([&] { ++hudTaps; });
    // Finds the first laid-out node of that name and gives its centre on the screen. A missing
    // name records a failure and returns (0, 0), so the test goes on but is already marked as
    // failed.
    auto centre = [&](const char* name) {
        for (const auto& n : platform::UiLayout::build(run.t.engine, {1280, 720}))
            if (n.object->name() == name) return platform::UiLayout::centreScreen(n);
        ADD_FAILURE() << name << " is not on screen";
        return glm::vec2(0);
    };
    // Worked out once, before the card exists, and used for all three taps: the same point is
    // first the button, then the backdrop, then the button again.
    const glm::vec2 onHud = centre("HudButton");
    input.tap(onHud);
    // Shows that the button does react at this point; without it, an unchanged count under the
    // card would prove nothing.
    ASSERT_EQ(hudTaps, 1);

    run.showInterstitial();
    input.tap(onHud);  // on the card's dark backdrop now
    EXPECT_EQ(hudTaps, 1);
    EXPECT_TRUE(run.service->cardShown());
    input.tap(centre(LocalAdService::cardCloseName));
    // The card counts as closed as soon as the tap returns; the frame after it comes before the
    // game's button is tried again.
    EXPECT_FALSE(run.service->cardShown());
    run.t.frames(1);
    input.tap(onHud);
    EXPECT_EQ(hudTaps, 2);
}

// Keys and the pad's d-pad walk the game's controls: the banner is never a
// stop on the way, and a card's focus goes to its close button.
TEST(LocalAdService, TheFocusPassesOverTheBannerAndLandsOnTheCardsClose) {
    LocalAdConfig c;
    c.closeAfter = 0;
    ServiceRun run(c);
    auto& input = run.t.engine.addSystem<platform::UiInput>(run.t.engine);
    input.setScreenSize(glm::vec2(1280, 720));
    platform::GameObject& canvas = run.t.engine.createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    // Two buttons side by side under one name, so the checks below ask only whether the focus is
    // on a game button, not on which of them.
    for (float x : {200.0f, 1500.0f}) {
        platform::GameObject& b = run.t.engine.createObject("HudButton", &canvas);
        b.addComponent<platform::UiRect>(glm::vec2(0), glm::vec2(0), glm::vec2(200));
        b.setLocalPosition({x, 880, 0});
        b.addComponent<platform::Image>();
        b.addComponent<platform::Button>();
    }
    run.service->loadBanner({});
    run.t.frames(2);
    ASSERT_TRUE(run.service->bannerShown());
    // Right, right, left, then one vertical step. The second step right has no further game button
    // to go to, and the vertical one leaves the row, so these are the moves most likely to end on
    // the banner.
    for (glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1)}) {
        input.moveFocus(d);
        ASSERT_NE(input.focused(), nullptr);
        EXPECT_EQ(input.focused()->name(), "HudButton");
    }
    run.showInterstitial();
    // The focus was on a game button when the card came up; a single move must bring it to the
    // card, even though the game's buttons still exist.
    input.moveFocus({1, 0});
    ASSERT_NE(input.focused(), nullptr);
    EXPECT_EQ(input.focused()->name(), LocalAdService::cardCloseName);
}

}  // namespace
