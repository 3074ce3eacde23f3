/*
 * Builds the splash scene in code: a root object with the splashscreen component, and a canvas
 * with the backdrop, title, presentation cards, loading bar and device lines. The cards share one
 * area and start with only the first active; a timed clip event or a tap moves on to the next. The
 * loading bar takes its duration from splashscreen, so both work from one delay.
 */
#include "content/SplashScene.h"

#include <string>
#include <vector>

#include "content/PersistentObjects.h"
#include "content/SplashLoadingBar.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"
#include "startup/deviceInfo.h"
#include "startup/languagecontrol.h"
#include "startup/showlanguage.h"
#include "startup/splashSceneHandling.h"
#include "startup/splashscreen.h"

namespace parkline {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::UiKit;

constexpr glm::vec4 kNight{0.06f, 0.09f, 0.16f, 1.0f};
constexpr glm::vec4 kAsphalt{0.16f, 0.17f, 0.2f, 1.0f};
constexpr glm::vec4 kPaint{0.95f, 0.95f, 0.9f, 0.85f};
constexpr glm::vec4 kMuted{0.7f, 0.74f, 0.8f, 1.0f};

// The presentation, one card per step.
struct Card {
    const char* icon;
    glm::vec4 color;
    std::vector<std::string> languagetext;
};
const Card kCards[] = {
    {"icon_car", UiKit::kOrange, {"Eleven cars in your garage, painted and tuned your way"}},
    {"icon_flag", UiKit::kGreen, {"Stop cleanly inside every marked bay"}},
    {"icon_coin", UiKit::kBlue, {"Earn coins, open new modes, race the clock"}},
};

// Night sky over a strip of parking bays with one car parked.
void backdrop(Engine& e, GameObject& canvas) {
    UiKit::image(UiKit::fill(e, canvas, "Background"), "", kNight, false);
    UiKit::image(UiKit::fill(e, canvas, "Glow"), "gradient", glm::vec4(0.2f, 0.3f, 0.5f, 0.35f),
                 false);
    GameObject& lot = UiKit::element(e, canvas, "Lot", {0.5f, 1.0f}, {0, 0}, {1920, 260});
    UiKit::image(lot, "", kAsphalt, false);
    constexpr int kBays = 9;
    // Nine bays need ten lines, hence the inclusive bound. Taking 5 off x centres each 10-wide
    // line on its bay edge.
    for (int i = 0; i <= kBays; ++i) {
        const float x = 1920.0f * float(i) / kBays;
        GameObject& line =
            UiKit::element(e, lot, UiKit::entryName("BayLine", i), {0, 0}, {x - 5, 0}, {10, 170});
        UiKit::image(line, "", kPaint, false);
    }
    GameObject& car = UiKit::element(e, lot, "ParkedCar", {0, 0}, {1920.0f * 6 / kBays + 35, 15},
                                     {1920.0f / kBays - 70, 140});
    UiKit::image(car, "icon_car", UiKit::kOrange, false).preserveAspect = true;
}

void title(Engine& e, GameObject& canvas) {
    GameObject& t = UiKit::element(e, canvas, "Title", {0.5f, 0.0f}, {0, 100}, {1600, 220});
    UiKit::text(t, "PARKLINE", 190, UiKit::kOrange).outlineWidth = 12;
    GameObject& sub = UiKit::element(e, canvas, "Subtitle", {0.5f, 0.0f}, {0, 320}, {1600, 70});
    // Created empty because the wording is held by the languagecontrol component added next.
    UiKit::text(sub, "", 50, glm::vec4(1.0f));
    sub.addComponent<languagecontrol>().languagetext = {"Park it. Drive it. Race it."};
}

// One card: icon on the left, wording on the right; scales in as it shows.
GameObject& card(Engine& e, GameObject& parent, int i, const Card& c) {
    // Every card fills the same area, so they lie on top of each other and presentation() must
    // keep all but one inactive.
    GameObject& step = UiKit::fill(e, parent, UiKit::entryName("step", i));
    UiKit::image(step, "rounded", UiKit::kDark);
    GameObject& badge = UiKit::element(e, step, "badge", {0, 0.5f}, {40, 0}, {170, 170});
    UiKit::image(badge, "circle", c.color, false);
    GameObject& icon = UiKit::element(e, badge, "icon", {0.5f, 0.5f}, {0, 0}, {100, 100});
    UiKit::image(icon, c.icon, glm::vec4(1.0f), false);
    // The badge spans 40 to 210, so starting at 250 leaves a gap of 40 before the wording.
    GameObject& words = UiKit::element(e, step, "words", {0, 0.5f}, {250, 0}, {780, 200});
    UiKit::text(words, "", 52, glm::vec4(1.0f)).align = platform::TextAlign::Left;
    auto& lang = words.addComponent<showlanguage>();
    lang.languagetext = c.languagetext;
    // The Text must already be on the object here, as the result of getComponent is dereferenced
    // unchecked.
    lang.setText(*words.getComponent<Text>());
    return step;
}

// Each card scales in and, after its time, steps on to the next; a tap
// steps on at once.
void stepOn(GameObject& step, GameObject* next) {
    step.addComponent<platform::AnimController>();
    auto& player = step.addComponent<platform::ClipPlayer>();
    platform::AnimClip clip;
    clip.name = "show";
    clip.tracks.push_back(
        {"", platform::AnimProperty::Scale, {{0.0f, glm::vec3(0.9f)}, {0.3f, glm::vec3(1.0f)}}});
    // The last card gets neither event nor button, so nothing here moves on from it and it stays
    // up.
    if (next) {
        auto& handling = step.addComponent<splashSceneHandling>();
        handling.obj = next->ref();
        // Both callbacks keep a ref and look it up when they run, so a component that has gone by
        // then is skipped instead of being reached through a dangling reference.
        clip.events.push_back(
            {SplashScene::kStepSeconds, [h = handling.ref<splashSceneHandling>()] {
                 if (auto* s = h.get()) s->nextStep();
             }});
        step.addComponent<platform::Button>().onClick([h = handling.ref<splashSceneHandling>()] {
            if (auto* s = h.get()) s->nextStep();
        });
    }
    // The clip is moved into the state, so its tracks and events have to be complete before this
    // line.
    player.states.push_back({"show", platform::ClipPlayer::Condition::always(), std::move(clip)});
}

void presentation(Engine& e, GameObject& canvas) {
    GameObject& area =
        UiKit::element(e, canvas, "Presentation", {0.5f, 0.5f}, {0, 15}, {1150, 250});
    std::vector<GameObject*> steps;
    // All cards are made before any is linked, because stepOn needs the following card to exist.
    // With three cards the links run 0 to 1 and 1 to 2, and card 2 gets null.
    for (size_t i = 0; i < std::size(kCards); ++i)
        steps.push_back(&card(e, area, int(i), kCards[i]));
    for (size_t i = 0; i < steps.size(); ++i) {
        stepOn(*steps[i], i + 1 < steps.size() ? steps[i + 1] : nullptr);
        steps[i]->setActive(i == 0);
    }
}

void loadingBar(Engine& e, GameObject& canvas) {
    // Sits 30 above the 260-high lot at the bottom of the canvas.
    GameObject& bar = UiKit::element(e, canvas, "LoadingBar", {0.5f, 1.0f}, {0, -290}, {1000, 36});
    UiKit::image(bar, "pill", glm::vec4(0, 0, 0, 0.55f), false);
    GameObject& fill = UiKit::fill(e, bar, "fill", glm::vec2(5));
    Image& img = UiKit::image(fill, "pill", UiKit::kOrange, false);
    img.fillMethod = platform::FillMethod::Horizontal;
    // Starts empty; SplashLoadingBar writes the fill from its start() onwards.
    img.fillAmount = 0;
    GameObject& label =
        UiKit::element(e, canvas, "LoadingText", {0.5f, 1.0f}, {0, -340}, {1000, 50});
    auto& bl = bar.addComponent<SplashLoadingBar>();
    bl.fill = img.ref<Image>();
    bl.label = UiKit::text(label, "", 34, glm::vec4(1.0f)).ref<Text>();
    // Replaces the component's default, so a change to the menu delay carries over to the bar.
    bl.seconds = splashscreen::kMenuDelaySeconds;
}

void deviceDisplay(Engine& e, GameObject& canvas) {
    // The height of 70 holds two 34-high lines, placed at 0 and 34.
    GameObject& o = UiKit::element(e, canvas, "deviceInfo", {1, 0}, {-30, 24}, {900, 70});
    auto& info = o.addComponent<deviceInfo>();
    // One line under the other, right-aligned, with a shadow and no outline.
    const auto lines = platform::UiGrid::column(
        platform::UiPlace::pinned({1, 0}, {0, 0}, {900, 34}), {{}, {0, 34}});
    auto line = [&](const std::string& name, const platform::UiPlace& place, int) -> Text& {
        Text& t = UiKit::text(UiKit::element(e, o, name, place), "", 24, kMuted);
        t.align = platform::TextAlign::Right;
        t.outlineWidth = 0;
        return t;
    };
    for (Text* t : UiKit::list("Texts", lines, 2, line))
        info.Texts.push_back(t->ref<Text>());
}

}  // namespace

void SplashScene::build(Engine& e) {
    GameObject& root = e.createObject(std::string(name));
    root.addComponent<splashscreen>();
    GameObject& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    backdrop(e, canvas);
    title(e, canvas);
    presentation(e, canvas);
    loadingBar(e, canvas);
    deviceDisplay(e, canvas);
    PersistentObjects::makeAll(e);
}

platform::SceneEntry SplashScene::entry() {
    // Hands over build without calling it, so asking for the entry creates no objects.
    return {std::string(name), build};
}

}  // namespace parkline
