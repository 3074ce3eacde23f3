// The "MainMenu" scene as built for the game, driven headless: first-run
// quality by device, level buttons, thresholds, loading pictures, back
// navigation, web pages and quitting, ad requests, and a missing camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsCallerManager.h"
#include "content/Scenes.h"
#include "menu/MenuManager.h"
#include "platform/anim/AnimController.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::MenuManager;
using platform::GameObject;

// Harness shared by the tests below: a headless engine with the game's scenes installed but none
// loaded yet, so a test can still change the device or the preferences before open(). The URL
// opener captures this, so a Menu must stay where it was built and not be copied or moved.
struct Menu {
    testing_support::TestEngine t;
    std::vector<std::string> urls;

    // Preferences are written before the scene loads, because the menu reads them while it starts.
    // Without arguments nothing is stored, which is the first start that MenuQuality needs.
    explicit Menu(const std::vector<std::pair<std::string, int>>& prefs = {}) {
        for (auto& [k, v] : prefs)
            t.prefs.setInt(k, v);
        // Links are recorded in urls and reported as opened, so no browser is involved.
        t.device.urlOpener = [this](const std::string& u) {
            urls.push_back(u);
            return true;
        };
        parkline::Scenes::install(t.engine);
    }
    // Loads the menu and runs one frame. Tests that must change the scene before its first frame
    // call loadSceneNow themselves instead.
    void open() {
        t.engine.loadSceneNow("MainMenu");
        t.frames(1);
    }
    // Dereferences the lookup without a check, so call it only once the scene is loaded.
    MenuManager& mm() { return *t.engine.findComponent<MenuManager>(true); }
    // Throws on an unknown name, so a misspelt or renamed object stops the test with that name
    // instead of a null dereference. Inactive objects have to be found too, since tests look up
    // closed panels to see that they are closed.
    GameObject& object(const std::string& name) {
        GameObject* o = t.engine.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // True only if the object and everything above it is active, so it tells whether a panel is
    // really open.
    bool active(const std::string& name) { return object(name).activeInTree(); }
    // Its own flag, whatever the panels around it show.
    bool shownSelf(const std::string& name) { return object(name).activeSelf(); }
    bool interactable(const std::string& name) {
        return object(name).getComponent<platform::Button>()->interactable;
    }
    // The picture sits on a separate object named after the button: level 3 reads the sprite of
    // "simpleModePanelLevel3Look".
    std::string levelLook(int level) {
        const std::string name = "simpleModePanelLevel" + std::to_string(level);
        return object(name + "Look").getComponent<platform::Image>()->sprite;
    }
    // A level pulses while the animation controller on its button is enabled.
    bool pulsing(int level) {
        return object("simpleModePanelLevel" + std::to_string(level))
            .getComponent<platform::AnimController>()
            ->enabled();
    }
    int pref(const std::string& k) { return t.prefs.getInt(k); }
};

// One device and the result expected from it. The stored quality is the index of a settings button
// (0 to 2), while the engine level uses its own scale: the cases pair 0 with 0, 1 with 2 and 2
// with 5.
struct QualityCase {
    std::string processor, gpu;
    int memoryMb;
    int quality;  // stored after the start
    int engineLevel;
};

class MenuQuality : public testing::TestWithParam<QualityCase> {};

// The device is described after construction but before open(), since the choice is made during
// the start and later changes would come too late.
TEST_P(MenuQuality, FirstStartChoosesByDeviceAndShowsIt) {
    const QualityCase& c = GetParam();
    Menu m;
    m.t.device.processorName = c.processor;
    m.t.device.graphicsDeviceName = c.gpu;
    m.t.device.systemMemoryMb = c.memoryMb;
    m.open();
    EXPECT_EQ(m.pref("quality"), c.quality);
    EXPECT_EQ(platform::GraphicsQuality::of(m.t.engine).level(), c.engineLevel);
    // Exactly one of the three buttons may be switched on: for quality 2, qualityBtns2 is on and
    // the other two are off. The own flag is read so that the result does not depend on which
    // panel is open.
    for (int q = 0; q < 3; ++q)
        EXPECT_EQ(m.shownSelf("qualityBtns" + std::to_string(q)), q == c.quality) << q;
}

// The memory limits are tested on both sides, and the limit itself still belongs to the lower
// quality: 1024 MB gives 0 and 1025 gives 1, while the MT6765 goes from 0 at 3072 to 2 at 3073.
// The MT6765 and Mali-G52 rows stay at 0 with 3072 MB although the plain device already gets 1 at
// 1025, so the names matter as well as the memory.
INSTANTIATE_TEST_SUITE_P(
    Edges, MenuQuality,
    testing::Values(QualityCase{"MT6765", "none", 3072, 0, 0},
                    QualityCase{"MT6765", "none", 3073, 2, 5},
                    QualityCase{"cpu", "Mali-G52", 3072, 0, 0},
                    QualityCase{"cpu", "none", 1024, 0, 0}, QualityCase{"cpu", "none", 1025, 1, 2},
                    // No memory reported: nothing chosen, the stored 0 applies.
                    QualityCase{"cpu", "none", 0, 0, 0}));

// Level 1 is clickable even with a count of 0; above that, levels up to the count are, capped at
// the 30 shipped. Counts 0 and 1 therefore open the same single level and differ only in its look
// and pulse.
TEST(MenuLevels, ButtonsFollowTheUnlockedCount) {
    struct Case {
        int unlocked;
        std::vector<std::string> looks;  // levels 1 to 5
        std::vector<bool> clickable;     // levels 1 to 9 and 30 (30 shipped)
        int pulsing;                     // 0: none
    };
    const Case cases[] = {
        {0,
         {"play", "levelLocked", "levelLocked", "levelLocked", "levelLocked"},
         {true, false, false, false, false, false, false, false, false, false},
         1},
        {1,
         {"played", "levelLocked", "levelLocked", "levelLocked", "levelLocked"},
         {true, false, false, false, false, false, false, false, false, false},
         0},
        {5,
         {"played", "played", "played", "played", "play"},
         {true, true, true, true, true, false, false, false, false, false},
         5},
        {12,
         {"played", "played", "played", "played", "played"},
         {true, true, true, true, true, true, true, true, true, false},
         0},
        // Unlocking past the last level opens every shipped one, no more.
        {40,
         {"played", "played", "played", "played", "played"},
         {true, true, true, true, true, true, true, true, true, true},
         0},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh menu, because the unlocked count has to be stored before the
        // start that sets up the buttons.
        Menu m({{"FirstTime", 1}, {"mode1UnlockLevels", c.unlocked}});
        m.open();
        for (int l = 1; l <= 5; ++l)
            EXPECT_EQ(m.levelLook(l), c.looks[size_t(l - 1)]) << c.unlocked << " level " << l;
        // These numbers run parallel to the clickable lists, so both must keep the same length and
        // order. Level 30 shows whether the last button follows the count: closed at 12, open at
        // 40.
        const int levels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 30};
        for (size_t i = 0; i < std::size(levels); ++i)
            EXPECT_EQ(m.interactable("simpleModePanelLevel" + std::to_string(levels[i])),
                      c.clickable[i])
                << c.unlocked << " level " << levels[i];
        // No level equals 0, so a row with pulsing 0 demands that none of these six pulses. For a
        // count of 12 this says nothing about the levels after 6.
        for (int l = 1; l <= 6; ++l)
            EXPECT_EQ(m.pulsing(l), l == c.pulsing) << c.unlocked << " level " << l;
    }
}

// Checks the limits that open further modes at the start. More than 10 completed levels open mode
// 3, and more than 20 open modes 2, 5 and 6. Mode 2 also has a second way in, through its own
// unlock count above 20.
TEST(MenuLevels, ThresholdsOpenModesAtStart) {
    struct Case {
        int total, mode2Unlock;
        bool mode2, mode3, mode5, mode6;
    };
    // Rows stand in pairs around each limit: 10 and 11, then 20 and 21 completed levels, then 20
    // and 21 for mode2UnlockLevels. The last row opens mode 2 alone, so that count must not affect
    // the other modes.
    const Case cases[] = {
        {10, 0, false, false, false, false}, {11, 0, false, true, false, false},
        {20, 0, false, true, false, false},  {21, 0, true, true, true, true},
        {0, 20, false, false, false, false}, {0, 21, true, false, false, false},
    };
    for (const Case& c : cases) {
        Menu m({{"FirstTime", 1},
                {"TotalLevelCompleted", c.total},
                {"mode2UnlockLevels", c.mode2Unlock}});
        m.open();
        // The expected bool is compared as an integer, so an opened mode must be stored as exactly
        // 1 and a closed one must read 0.
        EXPECT_EQ(m.pref("mode2"), c.mode2) << c.total << "/" << c.mode2Unlock;
        EXPECT_EQ(m.pref("mode3"), c.mode3) << c.total << "/" << c.mode2Unlock;
        EXPECT_EQ(m.pref("mode5"), c.mode5) << c.total << "/" << c.mode2Unlock;
        EXPECT_EQ(m.pref("mode6"), c.mode6) << c.total << "/" << c.mode2Unlock;
        // An opened mode loses its lock mark the same start.
        EXPECT_EQ(m.shownSelf("lockMode2Image"), !c.mode2);
        EXPECT_EQ(m.shownSelf("lockMode3Image"), !c.mode3);
    }
}

// Calls setloadingScene repeatedly and reads the picture after each call; the position is kept in
// the "loadingscene" preference.
TEST(MenuLevels, LoadingPicturesRotateAndWrap) {
    Menu m({{"FirstTime", 1}});
    m.open();
    // Set after open(), so the sequence begins at a known position whatever the start did with it.
    m.t.prefs.setInt("loadingscene", 0);
    std::vector<std::string> shown;
    for (int i = 0; i < 10; ++i) {
        m.mm().setloadingScene();
        shown.push_back(m.mm().loadingimage.get()->sprite);
    }
    // The cycle is four calls long for three pictures, because picture 0 comes up again before the
    // wrap: 0, 1, 2, 0. Ten calls cover two full cycles and the beginning of a third.
    const std::vector<int> expected = {0, 1, 2, 0, 0, 1, 2, 0, 0, 1};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shown[i], "loadingScenes" + std::to_string(expected[i])) << i;
}

TEST(MenuNavigation, EscapeGoesBackOnePanel) {
    Menu m({{"FirstTime", 1}});
    m.open();
    m.t.frames(180);  // loading over, main menu shown
    // Holds the key for one frame and releases it for another, so that every call is a new press.
    // Without the release, the second call would find the key still down.
    auto escape = [&] {
        auto& input = platform::Input::of(m.t.engine);
        input.setKey(platform::Key::Escape, true);
        m.t.frames(1);
        input.setKey(platform::Key::Escape, false);
        m.t.frames(1);
    };
    m.object("PlayBtn").getComponent<platform::Button>()->click();
    m.object("Mode1Image").getComponent<platform::Button>()->click();
    // Asserted rather than expected, since the way back means nothing unless the level panel was
    // reached.
    ASSERT_TRUE(m.active("simpleModePanel"));
    escape();
    EXPECT_FALSE(m.active("simpleModePanel"));
    EXPECT_TRUE(m.active("ModeSelection"));
    escape();
    EXPECT_FALSE(m.active("ModeSelection"));
    EXPECT_TRUE(m.active("menupanel"));
    m.object("SettingsBtn").getComponent<platform::Button>()->click();
    // The privacy panel now lies over the settings, so the next Escape must close only the upper
    // one and leave the settings open.
    m.mm().OpenPrivayPanel();
    escape();
    EXPECT_FALSE(m.active("privacyPanel"));
    EXPECT_TRUE(m.active("settingsPanel"));
    escape();
    EXPECT_TRUE(m.active("menupanel"));
}

TEST(MenuNavigation, KeyboardReachesModesAndLevels) {
    Menu m({{"FirstTime", 1}, {"mode1UnlockLevels", 2}});
    // The input system is added before open(), because the menu has to find it to switch
    // menuNavigation back on, which is checked after the loading.
    auto& ui = m.t.engine.addSystem<platform::UiInput>(m.t.engine);
    ui.setScreenSize(glm::vec2(1280, 720));
    ui.menuNavigation = false;  // as a level leaves it
    m.open();
    m.t.frames(180);
    EXPECT_TRUE(ui.menuNavigation);
    // The focused control's name after the moves.
    auto moveTo = [&](std::initializer_list<glm::ivec2> moves) {
        // All moves are made without a frame in between, and only the focus after the last one is
        // returned. "(none)" makes a lost focus a readable mismatch instead of a crash.
        for (glm::ivec2 d : moves)
            ui.moveFocus(d);
        GameObject* f = ui.focused();
        return f ? f->name() : std::string("(none)");
    };
    // The frame after submitting lets the newly opened panel take effect before the next move.
    auto enter = [&] {
        ui.submitFocus();
        m.t.frames(1);
    };
    // Directions follow the screen, with y growing downwards.
    const glm::ivec2 down{0, 1}, right{1, 0}, left{-1, 0};
    EXPECT_EQ(moveTo({down}), "PlayBtn");
    enter();
    ASSERT_TRUE(m.active("ModeSelection"));
    // From the back button down to the first mode card, then in.
    EXPECT_EQ(moveTo({down, down}), "Mode1Image");
    enter();
    ASSERT_TRUE(m.active("simpleModePanel"));
    // Back button, level 1 below it, level 2 below that; locked levels are
    // passed over, so right goes on to the scroll bar.
    EXPECT_EQ(moveTo({down, down, down}), "simpleModePanelLevel2");
    EXPECT_EQ(moveTo({right}), "mode1slider");
    EXPECT_EQ(moveTo({left}), "simpleModePanelLevel2");
    enter();
    // Choosing a level stores its number and opens the garage first; the level itself is not
    // started here.
    EXPECT_EQ(m.pref("CurrentLevel"), 2);
    EXPECT_TRUE(m.active("GaragePanel"));
}

// On a monitor, a 4:3 screen and a wide one, everything the menu shows on
// its pages lies whole on the screen, and no button lies over another.
TEST(MenuLayout, EveryPageFitsTheScreen) {
    // Each page as the player reaches it: the buttons pressed from the main menu.
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"main menu", {}},
        {"modes", {"PlayBtn"}},
        {"simple levels", {"PlayBtn", "Mode1Image"}},
        {"parking jam", {"PlayBtn", "Mode7Image"}},
        {"settings", {"SettingsBtn"}},
    };
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(1680, 720)})
        for (const auto& [page, presses] : pages) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            // A new menu for each screen and page, so no panel left open by one page can affect
            // the next. The coins give the balance six digits to fit in.
            Menu m({{"FirstTime", 1}, {"TotalCoins", 123456}});
            m.open();
            m.t.frames(180);
            for (const char* name : presses) {
                m.object(name).getComponent<platform::Button>()->click();
                m.t.frames(1);
            }
            GameObject* canvas = m.t.engine.find("Canvas");
            struct Control {
                GameObject* object;
                glm::vec2 lo, hi;
            };
            std::vector<Control> controls;
            // The layout is computed for the given size directly, so no window of that size is
            // needed.
            for (const auto& n : platform::UiLayout::build(m.t.engine, screen)) {
                // Only what belongs to the menu's canvas is measured.
                if (!n.object->isDescendantOf(*canvas)) continue;
                const glm::vec2 a = platform::UiLayout::toScreen(n, n.min);
                const glm::vec2 b = platform::UiLayout::toScreen(n, n.max);
                // The corners are sorted again after the conversion, so the checks hold even if an
                // axis runs the other way on the screen.
                const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
                // Half a pixel of tolerance keeps rounding at the borders from failing the test.
                EXPECT_TRUE(lo.x > -0.5f && lo.y > -0.5f && hi.x < screen.x + 0.5f &&
                            hi.y < screen.y + 0.5f)
                    << page << ": " << n.object->name() << " leaves the screen";
                // Buttons that take no presses are left out, since they cannot compete for one.
                if (auto* b = n.object->getComponent<platform::Button>(); b && b->acceptsPointer())
                    controls.push_back({n.object, lo, hi});
            }
            // No button lies over another one (a press would be a guess).
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Control &p = controls[i], &q = controls[j];
                    // A button inside another one overlaps it by design and is allowed.
                    const bool nested =
                        p.object->isDescendantOf(*q.object) || q.object->isDescendantOf(*p.object);
                    // The comparisons are strict, so buttons that merely touch do not overlap:
                    // with one ending at x = 100 and the next beginning there, 100 < 100 is false.
                    const bool overlap =
                        p.lo.x < q.hi.x && q.lo.x < p.hi.x && p.lo.y < q.hi.y && q.lo.y < p.hi.y;
                    EXPECT_FALSE(overlap && !nested)
                        << page << ": " << p.object->name() << " overlaps " << q.object->name();
                }
        }
}

// Every button label on the menu's pages stands on one line inside its
// button at its own size, on a monitor, a 4:3 screen and a wide one.
TEST(MenuLayout, ButtonLabelsFitOnOneLine) {
    // Loaded separately from the engine, just to measure text. Without it no width would mean
    // anything, hence the assertion.
    platform::Font font;
    ASSERT_TRUE(font.load(platform::Font::bundledPath()));
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"main menu", {}},
        {"parking jam", {"PlayBtn", "Mode7Image"}},
        {"settings", {"SettingsBtn"}},
    };
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1440, 1080), glm::vec2(2520, 1080)})
        for (const auto& [page, presses] : pages) {
            SCOPED_TRACE(std::string(page) + " " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            Menu m({{"FirstTime", 1}});
            m.open();
            m.t.frames(180);
            for (const char* name : presses) {
                m.object(name).getComponent<platform::Button>()->click();
                m.t.frames(1);
            }
            int labels = 0;
            for (const auto& n : platform::UiLayout::build(m.t.engine, screen)) {
                const auto* text = n.object->getComponent<platform::Text>();
                // Only a text directly under a button counts as its label. Empty texts are
                // skipped, and so are those that shrink to fit, because their set size is not the
                // one they are shown at.
                const GameObject* parent = n.object->parent();
                if (!text || text->text.empty() || text->shrinkToFit || !parent ||
                    !parent->getComponent<platform::Button>())
                    continue;
                ++labels;
                // Width and text are compared in the layout's own units, before any conversion to
                // screen pixels.
                const float width = n.max.x - n.min.x;
                const float line = font.layout(text->text, text->fontSize, 0, text->align).size.x;
                EXPECT_LE(line, width) << parent->name() << ": \"" << text->text << "\"";
            }
            // Guards against an empty pass: if no label were found, the loop above would have
            // checked nothing.
            EXPECT_GT(labels, 0);
        }
}

// The privacy panel stands alone over the menu, wherever it was opened
// from: what lies around it is dimmed and takes neither presses nor focus.
TEST(MenuNavigation, PrivacyPanelTakesEveryPressUntilClosed) {
    // The panel has two openers, one on the main menu and one behind a settings tab, and must
    // block the rest equally from both.
    for (const char* from : {"PrivacyBtn", "OpenPrivacyBtn"}) {
        SCOPED_TRACE(from);
        Menu m({{"FirstTime", 1}});
        auto& ui = m.t.engine.addSystem<platform::UiInput>(m.t.engine);
        const glm::vec2 screen(1280, 720);
        ui.setScreenSize(screen);
        m.open();
        m.t.frames(180);
        // This button belongs to the settings, so they are opened and switched to tab 2 first.
        if (std::string(from) == "OpenPrivacyBtn") {
            m.object("SettingsBtn").getComponent<platform::Button>()->click();
            m.mm().SettingTabBtn(2);
        }
        m.object(from).getComponent<platform::Button>()->click();
        m.t.frames(1);
        ASSERT_TRUE(m.active("privacyPanel"));
        GameObject& panel = m.object("privacyPanel");
        // A press anywhere on the screen lands on the panel or what it holds.
        for (float x = 10; x < screen.x; x += 60)
            for (float y = 10; y < screen.y; y += 60) {
                // The grid steps by 60 pixels from 10, giving 22 by 12 points on this screen. A
                // press that hits nothing fails as well, so the panel has to cover the whole
                // screen.
                GameObject* hit = ui.hitTest({x, y});
                EXPECT_TRUE(hit && (hit == &panel || hit->isDescendantOf(panel)))
                    << "a press at " << x << "," << y << " reaches "
                    << (hit ? hit->name() : std::string("nothing"));
            }
        for (int i = 0; i < 12; ++i) {
            // Alternates right and down, so the focus is pushed both ways and has to stay within
            // the panel after every move.
            ui.moveFocus(i % 2 ? glm::ivec2(0, 1) : glm::ivec2(1, 0));
            GameObject* f = ui.focused();
            ASSERT_TRUE(f);
            EXPECT_TRUE(f->isDescendantOf(panel)) << f->name() << " takes the focus";
        }
    }
}

TEST(MenuPages, RateUsPrivacyAndQuitGoThroughTheDevice) {
    Menu m({{"FirstTime", 1}});
    m.open();
    m.mm().Rateus();
    m.mm().PrivacyClick();
    // The whole list is compared, so each call must open exactly one page, in this order.
    EXPECT_EQ(m.urls, (std::vector<std::string>{PARKLINE_STORE_URL, PARKLINE_PRIVACY_URL}));
    // Checked before Quit() as well, to show that the request comes from that call and not from
    // opening the pages.
    EXPECT_FALSE(m.t.device.quitRequested());
    m.mm().Quit();
    EXPECT_TRUE(m.t.device.quitRequested());
}

// An ad call point that records what it was asked.
class RecordingAds : public parkline::AdsCallerManager {
public:
    std::vector<std::string> calls;
    // Claims the instance under the base type, so code that asks for the AdsCallerManager gets
    // this recorder. It has to happen before the menu starts, or the first requests would be
    // missed.
    void awake() override { platform::PersistentInstance<AdsCallerManager>::claim(*this); }
    // This and the overrides below only note the request and do not call the base class, so no ad
    // is asked for in earnest.
    void ShowInterstitial() override { calls.push_back("interstitial"); }
    void ShowBottomBanner() override { calls.push_back("showBottom"); }
    void HideBottomBanner() override { calls.push_back("hideBottom"); }
    void ShowTopBanner() override { calls.push_back("showTop"); }
    void HideTopBanner() override { calls.push_back("hideTop"); }
    int count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }
};

TEST(MenuAds, OpeningAsksForTheInterstitialAndTheBanners) {
    Menu m({{"FirstTime", 1}, {"ShowAd", 1}});
    // Created before the scene is loaded and given a frame of its own, so that it is in place when
    // the menu makes its first requests.
    auto& ads = m.t.engine.createObject("ads").addComponent<RecordingAds>();
    m.t.frames(1);
    m.open();
    EXPECT_EQ(ads.count("interstitial"), 1);
    // The request is used up: the flag is cleared once the interstitial has been asked for.
    EXPECT_EQ(m.pref("ShowAd"), 0);
    EXPECT_EQ(ads.count("showTop"), 1);
    m.t.frames(100);  // the loading panel is gone after 1.5 s: the top banner stays hidden
    EXPECT_EQ(m.mm().activeBannerInt, 2);
    // Counted from here because the number of earlier hides does not matter. Ten frames with a
    // call on every fifth add exactly two, wherever in the five the count begins.
    const int hides = ads.count("hideTop");
    m.t.frames(10);
    EXPECT_EQ(ads.count("hideTop"), hides + 2);  // repeated every fifth frame
    EXPECT_EQ(ads.count("showBottom"), 0);
    // Brings the total since the scene was loaded to 1 + 100 + 10 + 150 = 261 frames; after 111
    // the bottom banner had not been asked for yet.
    m.t.frames(150);  // four seconds after the start
    EXPECT_EQ(ads.count("showBottom"), 1);
    // The ads reference is dead after this, so all counts must be read before it.
    m.t.engine.destroyNow(ads.object());
}

TEST(MenuOpening, PolicyNoticeHoldsTheMenuUntilItsButton) {
    Menu m({{"FirstTime", 1}});
    // Not open(), because that would run a frame before the notice can be switched on.
    m.t.engine.loadSceneNow("MainMenu");
    m.object("PrivacyPolicy").setActive(true);  // shown before the first frame
    m.t.frames(240);
    EXPECT_FALSE(m.active("LoadingPanel"));  // the level checks hid it
    EXPECT_FALSE(m.active("MainMenu"));
    // This is the menu's own member, not the "FirstTime" preference, which was set to 1 above. It
    // stays false for as long as the notice waits.
    EXPECT_FALSE(m.mm().firstTime);
    m.object("PrivacyPolicyOk").getComponent<platform::Button>()->click();
    EXPECT_TRUE(m.mm().firstTime);
    // The button sets firstTime at once, but the menu itself follows only after a delay, which the
    // 61 frames below cover.
    EXPECT_FALSE(m.active("MainMenu"));
    m.t.frames(61);
    EXPECT_TRUE(m.active("MainMenu"));
    EXPECT_TRUE(m.active("topbar"));
}

// Status 2 pays 500 coins (100 becomes 600), while 10 and 0 leave the balance alone. In all three
// cases the poll clears RewardWatch.
TEST(MenuRewards, RecordedRewardIsHandedOutByItsKind) {
    struct Case {
        int status;
        // The balance expected afterwards, not the amount granted.
        int coins;
    };
    for (const Case c : {Case{2, 600}, Case{10, 100}, Case{0, 100}}) {
        Menu m({{"FirstTime", 1}, {"TotalCoins", 100}});
        m.open();
        // The kind is set before the flag and both before the next frame, so the poll cannot see a
        // raised flag with an old kind.
        m.mm().RewardStatus = c.status;
        m.t.prefs.setInt("RewardWatch", 1);
        m.t.frames(5);  // the poll runs on every fifth frame
        EXPECT_EQ(m.pref("RewardWatch"), 0) << c.status;
        EXPECT_EQ(m.pref("TotalCoins"), c.coins) << c.status;
        EXPECT_EQ(m.mm().RewardStatus, c.status);  // kept after the grant
        // Two more polls run here. RewardStatus still holds its value, so only the cleared
        // RewardWatch keeps the coins from being paid again.
        m.t.frames(10);
        EXPECT_EQ(m.pref("TotalCoins"), c.coins) << "granted once";
    }
}

TEST(MenuFaults, WithoutTheMenuCameraOnlyTheViewsStop) {
    Menu m({{"FirstTime", 1}});
    m.t.engine.loadSceneNow("MainMenu");
    // Removed before the first frame, so the menu has to start without its camera rather than lose
    // it later.
    m.t.engine.destroyNow(m.object("camScript"));
    m.t.frames(180);
    EXPECT_TRUE(m.mm().firstTime);
    EXPECT_TRUE(m.active("MainMenu"));
    // These two calls have no expectation of their own; they pass by returning, and the level
    // choice after them must still lead to the garage.
    m.mm().changeCamAnimation(1);
    m.mm().changeHeight(3);
    m.mm().LoadLevel(1);
    EXPECT_TRUE(m.active("GaragePanel"));
}

}  // namespace
