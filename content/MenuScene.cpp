/*
 * Builds the whole menu in code: a showroom with the vehicles on a turntable, then a canvas of
 * screens whose buttons call one MenuManager. MenuScene::build() makes that controller first, and
 * the build functions store references to what they create in its fields, which the click handlers
 * use later. The modes and the shop's families come from tables holding pointers to those fields,
 * so positions in the tables and in the controller's lists must agree. Canvas children made later
 * lie over earlier ones, which fixes the order of the build steps. Most screens are also listed in
 * shutDownAllAtStart, so that the controller can hide them together.
 */
#include "content/MenuScene.h"

#include <array>
#include <functional>
#include <limits>
#include <string>

#include "content/LevelStrip.h"
#include "content/PersistentObjects.h"
#include "content/PropKit.h"
#include "content/VehicleTemplates.h"
#include "menu/CustomizationShop.h"
#include "menu/MenuManager.h"
#include "menu/ModeLevelSelection.h"
#include "menu/VehicleCatalogue.h"
#include "menu/changeCameraSettings.h"
#include "menu/vehicledata.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/AssetPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraView.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/VehicleController.h"
#include "world/ModeTable.h"

namespace parkline {

namespace {

using platform::Button;
using platform::Engine;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::UiKit;
using platform::UiPlace;
using M = MenuManager;
using Handler = std::function<void(M&)>;

// Anchors run from (0, 0) at the top left to (1, 1) at the bottom right, and offsets grow to the
// right and downwards. Items anchored at the bottom therefore have a negative y.
const glm::vec2 kTop{0.5f, 0.0f};
const glm::vec4 kPanel{0.06f, 0.09f, 0.14f, 0.88f};
const glm::vec4 kPanelLight{0.13f, 0.18f, 0.26f, 0.95f};

// One mode as the menu shows it, in mode-index order: the names of its
// objects (the fields they fill, where the mode has one; "" where not), its
// look and texts, and its opening handler.
struct ModeCard {
    // Also becomes the mode's name in gamemode and the heading of its list or panel.
    const char* title;
    // Also the prefix for the names of the card's title and badge.
    const char* card;    // the card's button: the field of its image
    const char* look;    // its look in the scene (locked modes: the locked look)
    // A card with a list stores its mode when pressed; an empty name here means that the card only
    // opens something.
    const char* list;    // its level list
    // Where this is empty, the level list hangs directly on the canvas.
    const char* panel;   // the panel its handler opens
    const char* notice;  // its locked-mode notice
    const char* noticeText;
    const char* lock;       // its lock mark
    const char* longText;   // "...% Completed"
    const char* shortText;  // "...% "
    // Null for the first mode only, whose card then opens its list without asking the controller.
    void (M::*open)();
};
// clang-format off
constexpr std::array<ModeCard, 7> kModeCards = {{
    {"Simple", "Mode1Image", "Mode1Sprite", "simpleModePanel", "", "", "", "",
     "mode1text", "mode1CompletedText", nullptr},
    {"Hard", "Mode2Image", "modeLocked", "HardModePanel", "Mode2Levelspanel", "mode2Information",
     "Hard mode opens after 20 levels", "lockMode2Image", "mode2text", "mode2completedtext",
     &M::CheckSecondMode},
    {"VIP", "Mode3Image", "modeLocked", "VIPModePanel", "Mode3LevelsPanel", "Mode3Information",
     "VIP mode opens after 10 levels", "lockMode3Image", "mode3text", "mode3completedtext",
     &M::CheckThirdMode},
    {"Bonus", "Mode4Image", "modeLocked", "", "Mode4LevelsPanel", "Mode4Information",
     "Bonus levels are coming soon", "Mode4Lock", "", "", &M::Check4thdMode},
    {"Steering", "Mode5Image", "modeLocked", "SteeringOnlyPanel", "Mode5LevelsPanel",
     "Mode5Information", "Steering mode opens after 20 levels", "lockMode5Image", "mode5text",
     "mode5CompletedText", &M::Check5thdMode},
    {"Multiplayer", "Mode6Image", "modeLocked", "MultiplayerPanel", "Mode6LevelsPanel",
     "Mode6Information", "Multiplayer opens after 20 levels", "lockMode6Image", "mode6text",
     "mode6CompletedText", &M::Check6thdMode},
    {"Parking Jam", "Mode7Image", "Mode7Sprite", "", "Mode7LevelsPanel", "Mode7Information", "",
     "", "", "", &M::Check7thdMode},
}};
// clang-format on

bool has(const char* name) {
    // The name must not be null, since its first character is read; an absent name is an empty
    // string.
    return name[0] != '\0';
}

// Builds the menu's user interface and wires it to the controller.
struct Builder {
    // Plain references, good only while build() runs. Click handlers outlive the builder, so they
    // hold self() instead.
    Engine& e;
    M& mm;

    platform::Ref<M> self() { return mm.ref<M>(); }

    // A click runs `fn` on the controller while it exists.
    void on(GameObject& o, Handler fn) {
        // The object must already have its Button when this is called, so plain elements get one
        // added first.
        o.getComponent<Button>()->onClick([ref = self(), fn = std::move(fn)] {
            if (M* m = ref.get()) fn(*m);
        });
    }
    GameObject& button(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                       glm::vec2 size, glm::vec4 colour, const std::string& text, Handler fn) {
        // The label's size follows the height: a button 150 high gets 63.
        GameObject& b =
            UiKit::pillButton(e, parent, name, anchor, pos, size, colour, text, size.y * 0.42f);
        // An empty handler leaves the button without an action.
        if (fn) on(b, std::move(fn));
        return b;
    }
    GameObject& round(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                      float size, glm::vec4 colour, const std::string& icon, Handler fn) {
        GameObject& b = UiKit::roundButton(e, parent, name, anchor, pos, size, colour, icon);
        if (fn) on(b, std::move(fn));
        return b;
    }
    GameObject& panel(GameObject& parent, const std::string& name, glm::vec2 size,
                      glm::vec4 colour = kPanel, glm::vec2 pos = {0, 0}) {
        GameObject& p = UiKit::element(e, parent, name, UiPlace::kCentre, pos, size);
        UiKit::image(p, "rounded", colour);
        return p;
    }
    // A full-screen group without a picture.
    GameObject& layer(GameObject& parent, const std::string& name) {
        return UiKit::fill(e, parent, name);
    }
    // Texts made here shrink to fit their box, so long numbers stay inside; buildPrivacy() turns
    // this off for its paragraph.
    platform::Ref<Text> text(GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size, const std::string& initial,
                             float fontSize) {
        GameObject& o = UiKit::element(e, parent, name, anchor, pos, size);
        Text& t = UiKit::text(o, initial, fontSize);  // on the named object itself
        t.shrinkToFit = true;
        return t.ref<Text>();
    }
    GameObject& picture(GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size, const std::string& sprite,
                        glm::vec4 colour = glm::vec4(1)) {
        GameObject& o = UiKit::element(e, parent, name, anchor, pos, size);
        UiKit::image(o, sprite, colour, false);
        return o;
    }
    // The object must already carry an Image.
    platform::Ref<Image> imageRef(GameObject& o) { return o.getComponent<Image>()->ref<Image>(); }
    // The back buttons made here share one action, so the controller decides where each leads. The
    // shop's screens use their own buttons, because leaving them goes through shop().
    GameObject& backButton(GameObject& parent, const std::string& name) {
        return round(parent, name, {0, 0}, {40, 40}, 110, UiKit::kGrey, "icon_left",
                     [](M& m) { m.Back(); });
    }
};

// ------------------------------------------------------------ showroom

// Camera views by "no": the follow camera's height and distance.
constexpr glm::vec3 kTargetOffset{1.5f, 0.9f, 1.3f};
// In degrees; it is turned into radians where the target is rotated.
constexpr float kCameraYaw = 140;
// 0 garage, 1 overview, 2 paint, 3 windows, 4 rims and calipers, 5 spoiler,
// 6 wheels.
constexpr std::array<glm::vec2, 7> kViews = {{{1.9f, 7.0f},
                                              {1.8f, 6.6f},
                                              {2.2f, 7.4f},
                                              {2.6f, 6.4f},
                                              {0.9f, 5.2f},
                                              {3.2f, 6.6f},
                                              {0.7f, 5.4f}}};

// Fills the controller's vehicle lists and its camera references, so the controller has to exist
// before this runs.
void buildShowroom(Engine& e, M& mm) {
    GameObject& light = e.createObject("Light");
    auto& l = light.addComponent<platform::Lighting>().settings;
    l.sunDirection = glm::normalize(glm::vec3(-0.3f, -1.0f, -0.5f));
    l.ambientSky = {0.55f, 0.58f, 0.66f};
    l.skyTop = {0.10f, 0.12f, 0.18f};
    l.skyHorizon = {0.30f, 0.33f, 0.40f};
    l.fogColor = {0.22f, 0.24f, 0.30f};
    l.fogStart = 30;
    l.fogEnd = 120;
    l.shadowRange = 15;

    GameObject& room = e.createObject("Showroom");
    // The floor is 0.1 thick and centred at -0.05, which puts its top at y = 0. The walls, 8 high
    // and centred at 4, stand on that level.
    PropKit::boxPart(room, "floor", {0, -0.05f, 0}, {40, 0.1f, 40}, "showroom floor",
                     {0.18f, 0.19f, 0.22f, 1});
    PropKit::part(room, "turntableDisc", {0, 0.02f, 0}, "turntable disc",
                  [] { return platform::MeshBuilder::cylinder(3.6f, 0.08f, 48); }, "turntable",
                  {0.55f, 0.57f, 0.62f, 1});
    PropKit::boxPart(room, "backWall", {0, 4, -12}, {40, 8, 0.4f}, "showroom wall",
                     {0.30f, 0.33f, 0.40f, 1});
    for (int side : {-1, 1})
        PropKit::boxPart(room, side < 0 ? "leftWall" : "rightWall", {side * 14.0f, 4, 0},
                         {0.4f, 8, 40}, "showroom wall", {0.30f, 0.33f, 0.40f, 1});
    // The strips sit at x = -8, -4, 0, 4 and 8. Their backs are at z = -11.75 and the wall's face
    // is at -11.8, so the two surfaces do not share a plane and flicker.
    for (int i = 0; i < 5; ++i)
        PropKit::boxPart(room, "lightStrip" + std::to_string(i), {-8.0f + 4.0f * i, 7.6f, -11.7f},
                         {2.6f, 0.2f, 0.1f}, "light strip", {1.0f, 0.95f, 0.8f, 1});

    // The turntable turns slowly; the camera trails its target, so it circles
    // the vehicle shown.
    GameObject& turntable = e.createObject("turntable");
    auto& spin = turntable.addComponent<platform::ClipPlayer>();
    // 120 degrees in 12 seconds is 10 degrees a second, one turn in 36. The last key faces the
    // same way as the first, so the clip can repeat without a jump.
    platform::AnimClip turn{
        "turn",
        {{"",
          platform::AnimProperty::Rotation,
          {{0, {0, 0, 0}}, {12, {0, 120, 0}}, {24, {0, 240, 0}}, {36, {0, 360, 0}}}}},
        {},
        true};
    spin.states.push_back({"turn", platform::ClipPlayer::Condition::always(), turn});
    turntable.addComponent<platform::AnimController>();
    // Display models only: the showroom has no physics.
    const auto templates = VehicleTemplates::vehicles([](GameObject& v) {
        // This `e` belongs to the template being prepared and hides the outer one, which the
        // lambda does not capture.
        auto& e = v.engine();
        // Each part is looked up first, so a template that lacks one passes through unchanged.
        if (auto* c = v.getComponent<platform::VehicleController>()) e.destroy(*c);
        if (auto* c = v.getComponent<platform::BoxCollider>()) e.destroy(*c);
        if (auto* c = v.getComponent<platform::RigidBody>()) e.destroy(*c);
        // Set on the template, before the instances are made from it below.
        if (auto* d = v.getComponent<vehicledata>()) d->menu = true;
    });
    // VehiclePrice, adsRequired and vehicles each grow by one entry per pass, so one index means
    // the same vehicle in all three. The catalogue is asked by that index too, so its order has to
    // match the templates'.
    for (size_t i = 0; i < templates.size(); ++i) {
        // A vehicle the file does not offer cannot be bought.
        const VehicleOptions* o = VehicleCatalogue::game().vehicle(int(i));
        // The largest int serves as the price where the catalogue has no entry, which keeps the
        // list complete and the indices aligned.
        mm.VehiclePrice.push_back(o ? o->price : std::numeric_limits<int>::max());
        mm.adsRequired.push_back(o ? o->adsRequired : 0);
        // As children of the turntable all vehicles turn with its one clip.
        GameObject& v = e.instantiate(templates[i], &turntable);
        v.setName("vehicles" + std::to_string(i));
        mm.vehicles.push_back(v.ref());
    }
    // The camera looks past the turntable's left, so the vehicle stands to the
    // right of the menu buttons.
    GameObject& target = e.createObject("cameraTarget");
    // The target has no parent, so the turntable's clip does not turn it along with the vehicles.
    target.setLocalPosition(kTargetOffset);
    target.setLocalRotation(glm::quat(glm::radians(glm::vec3(0, kCameraYaw, 0))));

    GameObject& cam = e.createObject("camScript");
    cam.setTag("MainCamera");
    cam.setLocalPosition({4, 2.5f, 6});
    cam.addComponent<platform::CameraView>().fieldOfView = 45;
    auto& follow = cam.addComponent<platform::FollowCamera>();
    follow.target = target.ref();
    // Starts from view 0, the garage: height 1.9 and distance 7.0. In kViews x is the height and y
    // the distance.
    follow.height = kViews[0].x;
    follow.distance = kViews[0].y;
    mm.camScript = follow.ref<platform::FollowCamera>();
    auto& settings = cam.addComponent<changeCameraSettings>();
    settings.menu = mm.ref<M>();
    auto& views = cam.addComponent<platform::ClipPlayer>();
    for (int no = 0; no < static_cast<int>(kViews.size()); ++no) {
        // A view is a clip without keys, whose single event at time 0 sets both camera numbers.
        // Setting the integer "no" to 4 thus gives height 0.9 and distance 5.2. The event holds
        // its own copy of the numbers and a reference that it tests before use.
        platform::AnimClip clip;
        clip.name = "view" + std::to_string(no);
        clip.events.push_back(
            {0, [s = settings.ref<changeCameraSettings>(), v = kViews[size_t(no)]] {
                 if (auto* c = s.get()) {
                     c->changeHeight(v.x);
                     c->changeDistance(v.y);
                 }
             }});
        // Values in braces are evaluated from left to right, so the name is read before the clip
        // is moved from. Keep the move last.
        views.states.push_back(
            {clip.name, platform::ClipPlayer::Condition::whenInt("no", no), std::move(clip)});
    }
    auto& anim = cam.addComponent<platform::AnimController>();
    anim.setEnabled(false);  // until loading ends
    mm.cameraAnimation = anim.ref<platform::AnimController>();
}

// --------------------------------------------------------- top and main

void buildTopBar(Builder& b, GameObject& canvas) {
    // As wide as the screen, 20 in from each side: the pills keep to the
    // right edge on a narrow screen too.
    GameObject& bar = UiKit::element(b.e, canvas, "topbar", kTop, {0, 20}, {-40, 110});
    // With the anchors at both screen edges, the width of -40 is added to the canvas width: 1920
    // gives a bar of 1880. Without the stretch, -40 would be the width itself.
    auto* rect = bar.getComponent<platform::UiRect>();
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    b.mm.topbar = bar.ref();
    b.mm.totalCoinsText = UiKit::infoPill(b.e, bar, "coinsPill", {1, 0.5f}, {-10, 0}, {330, 90},
                                          "icon_coin", {1, 0.82f, 0.2f, 1}, "0", "totalCoinsText")
                              .ref<Text>();
    // The coins pill reaches from -10 to -340 off the right edge; starting at -360 leaves a gap of
    // 20.
    b.mm.GameCompletedText =
        UiKit::infoPill(b.e, bar, "completionPill", {1, 0.5f}, {-360, 0}, {280, 90}, "icon_star",
                        {1, 0.82f, 0.2f, 1}, "0% ", "GameCompletedText")
            .ref<Text>();
}

void buildMainMenu(Builder& b, GameObject& canvas) {
    // Two nested layers: the buttons below hide only menupanel, so MainMenu itself stays active
    // behind the screen they open.
    GameObject& main = b.layer(canvas, "MainMenu");
    b.mm.MainMenu = main.ref();
    GameObject& menu = b.layer(main, "menupanel");
    b.mm.menupanel = menu.ref();
    b.text(menu, "gameTitle", {0, 0}, {330, 90}, {600, 110}, "PARKLINE", 92);
    const glm::vec2 left{0, 0.5f};
    // Only swaps the screens; a mode is chosen later, on the cards.
    b.button(menu, "PlayBtn", left, {80, -130}, {500, 150}, UiKit::kGreen, "PLAY", [](M& m) {
        M::show(m.menupanel, false);
        M::show(m.ModeSelection, true);
    });
    // The garage's state is refreshed once its panel is showing, and view 0 brings the camera back
    // from whatever view was used last.
    b.button(menu, "GarageBtn", left, {80, 50}, {500, 120}, UiKit::kBlue, "GARAGE", [](M& m) {
        m.menuToGarage();
        M::show(m.menupanel, false);
        M::show(m.GaragePanel, true);
        m.Checkvehicles();
        m.changeCamAnimation(0);
    });
    b.button(menu, "ParkingJamBtn", left, {80, 200}, {500, 120}, UiKit::kOrange, "PARKING JAM",
             [](M& m) { m.ParkingJamMode(); });
    // The round buttons keep their place under the column on any screen
    // height, like the column itself.
    const glm::vec2 right{1, 0.5f};
    // Opening on tab 0 each time means the pages do not depend on the tab left open before.
    b.round(menu, "SettingsBtn", left, {80, 330}, 120, UiKit::kGrey, "icon_settings", [](M& m) {
        M::show(m.menupanel, false);
        M::show(m.settingsPanel, true);
        m.SettingTabBtn(0);
    });
    b.round(menu, "RateUsBtn", left, {230, 330}, 120, UiKit::kOrange, "icon_star",
            [](M& m) { m.Rateus(); });
    b.round(menu, "PrivacyBtn", left, {380, 330}, 120, UiKit::kBlue, "icon_check",
            [](M& m) { m.OpenPrivayPanel(); });
    b.round(menu, "QuitBtn", right, {-160, 330}, 120, UiKit::kRed, "icon_close",
            [](M& m) { m.Quit(); });
    // First-run hints beside the buttons they point at.
    const std::pair<glm::vec2, const char*> hints[] = {
        {{620, -130}, "Tap PLAY to pick a mode"}, {{620, 50}, "Choose your car in the GARAGE"}};
    // Each hint shares the y of its button and starts at x = 620, 40 to the right of the button's
    // edge at 580. Tuts keeps the same order: entry 0 for PLAY, entry 1 for GARAGE.
    for (size_t i = 0; i < std::size(hints); ++i) {
        GameObject& t =
            UiKit::element(b.e, menu, UiKit::entryName("Tuts", i), left, hints[i].first, {520, 80});
        UiKit::image(t, "pill", UiKit::kDark, false);
        UiKit::label(b.e, t, hints[i].second, 34);
        // Hidden here, outside shutDownAllAtStart, so a hint appears only when something activates
        // it.
        t.setActive(false);
        b.mm.Tuts.push_back(t.ref());
    }
}

// ------------------------------------------------------- modes and levels

void buildModeCards(Builder& b, GameObject& selection, GameObject& canvas) {
    // The position i picks both the card and its row of controller fields, so kModeCards and
    // ModeLevelSelection::rows() must list the modes in the same order.
    for (int i = 0; i < static_cast<int>(kModeCards.size()); ++i) {
        const ModeCard& card = kModeCards[size_t(i)];
        const ModeLevelSelection::Row& row = ModeLevelSelection::rows()[size_t(i)];
        const bool top = i < 4;  // four cards above, three below
        // The upper row has its centres at -615, -205, 205 and 615, the lower at -410, 0 and 410.
        // Cards 370 wide, 410 apart, leave gaps of 40.
        const float x = top ? -615.0f + 410.0f * float(i) : -410.0f + 410.0f * float(i - 4);
        GameObject& o = UiKit::element(b.e, selection, card.card, UiPlace::kCentre,
                                       {x, top ? -90.0f : 250.0f}, {370, 300});
        UiKit::image(o, card.look, glm::vec4(1)).sliceScale = 0.6f;
        // Added before b.on() below, which looks for it.
        o.addComponent<Button>();
        // Modes with a level list are chosen here; the others store no mode.
        b.on(o, [i, choose = has(card.list), open = card.open](M& m) {
            // The mode is stored before the opening handler runs, so the handler works with the
            // new choice.
            if (choose) m.SelectMode(i);
            // Where there is a handler it decides what opens, a level panel or a notice, and the
            // two lines below are skipped. They run for the first card alone.
            if (open) return (m.*open)();
            M::show(m.simpleModePanel, true);  // the first mode's list opens at once
            M::show(m.ModeSelection, false);
        });
        // A row without a field for the image is passed over, and the card is still built.
        if (row.image) b.mm.*row.image = b.imageRef(o);
        b.text(o, card.card + std::string("Title"), kTop, {0, 40}, {340, 70}, card.title, 50);
        // The long and the short text go together: a card that names the one needs the other, and
        // its row needs fields for both, as these are used without a test.
        if (has(card.longText)) {
            b.mm.*row.longText =
                b.text(o, card.longText, UiPlace::kCentre, {0, 10}, {330, 60}, "Locked", 36);
            GameObject& badge = UiKit::element(b.e, o, card.card + std::string("Badge"), {0, 1},
                                               {20, -20}, {150, 60});
            UiKit::image(badge, "pill", UiKit::kDark, false);
            b.mm.*row.shortText =
                b.text(badge, card.shortText, UiPlace::kCentre, {0, 0}, {130, 50}, "0% ", 36);
        }
        // The mark is drawn even where the row has no field for it; such a mark simply stays as
        // built.
        if (has(card.lock)) {
            GameObject& lock = b.picture(o, card.lock, {1, 1}, {-20, -20}, {76, 76}, "icon_lock");
            if (row.lock) b.mm.*row.lock = lock.ref();
        }
        // The notice hangs on the canvas, not on the card, so it is placed by the screen's bottom
        // edge and does not vanish when the mode selection is hidden.
        if (has(card.notice)) {
            GameObject& n =
                UiKit::element(b.e, canvas, card.notice, {0.5f, 1}, {0, -140}, {900, 100});
            UiKit::image(n, "pill", {0.45f, 0.08f, 0.06f, 0.92f}, false);
            UiKit::label(b.e, n, card.noticeText, 40);
            b.mm.*row.notice = n.ref();
            b.mm.shutDownAllAtStart.push_back(n.ref());
        }
    }
}

// Returns the empty screen, so build() can add the cards after the level panels. The notices made
// with the cards then lie over those panels.
GameObject& buildModeSelection(Builder& b, GameObject& canvas) {
    GameObject& selection = b.layer(canvas, "ModeSelection");
    UiKit::image(selection, "white", {0.02f, 0.03f, 0.06f, 0.55f});
    b.mm.ModeSelection = selection.ref();
    b.text(selection, "ModeSelectionTitle", kTop, {0, 150}, {900, 100}, "SELECT MODE", 76);
    b.backButton(selection, "ModeSelectionBack");
    return selection;
}

// A mode's level list: 30 buttons in a scrolling strip with its scroll bar.
void buildLevelList(Builder& b, GameObject& parent, int modeIndex, int shipped,
                    const std::string& modeName) {
    const ModeLevelSelection::Row& row = ModeLevelSelection::rows()[size_t(modeIndex)];
    // The names of the list's parts are derived from this one. "simpleModePanel" gives
    // "simpleModePanelView", which buildLevelPanels() looks up afterwards.
    const std::string name = kModeCards[size_t(modeIndex)].list;
    GameObject& list = b.layer(parent, name);
    UiKit::image(list, "white", {0.02f, 0.03f, 0.06f, 0.6f});
    b.mm.*row.levelList = list.ref();
    b.text(list, name + "Title", kTop, {0, 190}, {900, 100}, modeName, 72);
    b.backButton(list, name + "Back");

    GameObject& view =
        UiKit::element(b.e, list, name + "View", UiPlace::kCentre, {0, 20}, {1600, 380});
    auto& strip = view.addComponent<LevelStrip>();
    // 30 buttons in 2 rows make 15 columns.
    const int columns = MenuScene::kLevelButtons / strip.rows;
    // 8 of 15 columns are visible, a share of 0.53. 15 - 8 = 7 columns can be scrolled past, so
    // one column is 1/7 of the way. This needs more columns than are visible, or the division
    // breaks down.
    auto& bar = UiKit::scrollBar(b.e, list, "mode" + std::to_string(modeIndex + 1) + "slider",
                                 platform::UiPlace::pinned(UiPlace::kCentre, {0, 290}, {1400, 36}),
                                 {"pill", UiKit::kDark}, {"pill", UiKit::kOrange, false},
                                 float(strip.visibleColumns) / float(columns),
                                 1.0f / float(columns - strip.visibleColumns));
    // The strip and the controller share this one bar, so a value set by the controller moves the
    // strip as well.
    strip.bar = bar.ref<platform::ScrollBar>();
    b.mm.*row.slider = bar.ref<platform::ScrollBar>();

    // The entry must already exist, and no mode may be added while this reference is in use,
    // because growing the vector could move its entries.
    M::modes& md = b.mm.gamemode[size_t(modeIndex)];
    md.button.emplace_back();  // entry 0 is not a level
    for (int k = 1; k <= MenuScene::kLevelButtons; ++k) {
        // The position is only a starting value, since the strip lays out its items itself.
        GameObject& o = UiKit::element(b.e, view, name + "Level" + std::to_string(k), {0, 0},
                                       {0, 0}, {170, 160});
        o.getComponent<platform::UiRect>()->pivot = UiPlace::kCentre;  // placed by its centre
        // The picture is on a child of its own, and the number is added after it, so it lies on
        // top.
        GameObject& look =
            UiKit::element(b.e, o, o.name() + "Look", UiPlace::kCentre, {0, 0}, {170, 160});
        UiKit::image(look, "levelLocked", glm::vec4(1)).sliceScale = 0.9f;
        UiKit::label(b.e, o, std::to_string(k), 60);
        auto& button = o.addComponent<Button>();
        // Only level 1 starts open, and only if the mode ships at least one level; with `shipped`
        // at 0 all buttons stay locked. Later levels are for the controller to open.
        button.interactable = k == 1 && k <= shipped;
        if (k == 1 && k <= shipped) look.getComponent<Image>()->sprite = "play";
        // Only the number is passed on; the mode was stored when its card was pressed.
        b.on(o, [k](M& m) { m.LoadLevel(k); });
        // The pulsing highlight: frozen until the controller is enabled.
        auto& pulse = o.addComponent<platform::ClipPlayer>();
        // One beat lasts 0.9 seconds, growing by 12 percent and returning to the starting size, so
        // repeats join smoothly.
        platform::AnimClip clip{
            "pulse",
            {{"",
              platform::AnimProperty::Scale,
              {{0, glm::vec3(1)}, {0.45f, glm::vec3(1.12f)}, {0.9f, glm::vec3(1)}}}},
            {},
            true};
        pulse.states.push_back({"pulse", platform::ClipPlayer::Condition::always(), clip});
        o.addComponent<platform::AnimController>().setEnabled(false);
        // Level k is md.button[k], but strip.items counts from 0: level 5 is button[5] and
        // items[4].
        md.button.push_back(o.ref());
        strip.items.push_back(o.ref());
    }
}

void buildLevelPanels(Builder& b, GameObject& canvas, const ModeTable* table) {
    for (int i = 0; i < static_cast<int>(kModeCards.size()); ++i) {
        // All modes are added before any list is built, because buildLevelList() keeps a reference
        // into gamemode. This also makes the position in gamemode the mode's index.
        M::modes md;
        md.Name = kModeCards[size_t(i)].title;
        md.played = "played";
        md.play = "play";
        // Without a table a mode counts as having no levels, so its first button stays locked too.
        md.shippedLevels = table ? table->levelCount(i) : 0;
        b.mm.gamemode.push_back(md);
    }
    for (int i = 0; i < static_cast<int>(kModeCards.size()); ++i) {
        const ModeCard& card = kModeCards[size_t(i)];
        GameObject* parent = &canvas;
        // The new panel becomes the parent of the list, so hiding the panel hides the list with
        // it.
        if (has(card.panel)) {
            GameObject& p = b.layer(canvas, card.panel);
            b.mm.*ModeLevelSelection::rows()[size_t(i)].levelPanel = p.ref();
            b.mm.shutDownAllAtStart.push_back(p.ref());
            parent = &p;
        }
        if (has(card.list)) {
            buildLevelList(b, *parent, i, b.mm.gamemode[size_t(i)].shippedLevels, card.title);
            // A list without its own panel is hidden until its card opens it.
            if (!has(card.panel))
                b.mm.shutDownAllAtStart.push_back(b.mm.*
                                                  ModeLevelSelection::rows()[size_t(i)].levelList);
            // Modes with a list are complete here, as the list brings its own title and back
            // button.
            continue;
        }
        // Reached by the two modes without a list, Bonus and Parking Jam. A card must name a list
        // or a panel: with neither, `parent` would still be the canvas, and this picture would
        // cover the whole menu.
        UiKit::image(*parent, "white", {0.02f, 0.03f, 0.06f, 0.6f});
        b.text(*parent, std::string(card.panel) + "Title", kTop, {0, 190}, {900, 100}, card.title,
               72);
        b.backButton(*parent, std::string(card.panel) + "Back");
    }
    // Mode index 6 holds the parking-jam entry.
    GameObject& jam = *b.mm.Mode7LevelsPanel.get();
    // Wide enough for its label on one line at the height's font size.
    b.button(jam, "ParkingJamEntry", UiPlace::kCentre, {0, 0}, {820, 180}, UiKit::kOrange,
             "PLAY PARKING JAM", [](M& m) { m.ParkingJamMode(); });
    // Relies on the loop above having filled Mode4LevelsPanel through its row.
    b.text(*b.mm.Mode4LevelsPanel.get(), "Mode4Soon", UiPlace::kCentre, {0, 0}, {900, 100},
           "Coming soon", 60);
    // Scroll positions by unlocked count, so the newest open level is in view.
    const LevelStrip* strip = b.e.findAny("simpleModePanelView")->getComponent<LevelStrip>();
    // The index is the number of open levels: with 12 open, entry 12 shows item 11, which is level
    // 12. Entry 0 shows the first item as well. The first mode's strip serves for all, since the
    // lists have the same number of buttons and the same layout.
    for (int u = 0; u <= MenuScene::kLevelButtons + 1; ++u)
        b.mm.sliderValues.push_back(strip->valueShowing(std::max(u - 1, 0)));
}

// ------------------------------------------------------------- settings

// A labelled row of a settings page at height y.
GameObject& settingRow(Builder& b, GameObject& page, const std::string& label, float y) {
    // Rows are 110 high and the callers space them 120 apart (20, 140, 260, 380), which leaves 10
    // between them.
    GameObject& row = UiKit::element(b.e, page, label + "Row", kTop, {0, y}, {1000, 110});
    GameObject& l = UiKit::element(b.e, row, "name", {0, 0.5f}, {0, 0}, {560, 90});
    Text& t = UiKit::label(b.e, l, label, 44);
    t.align = platform::TextAlign::Left;
    return row;
}

// The button starts with the off picture. Its Image is returned for the caller to store, so that
// the controller can change the picture to match the saved setting.
M::ImageRef toggleButton(Builder& b, GameObject& row, const std::string& name, glm::vec2 pos,
                         Handler fn) {
    GameObject& o = UiKit::element(b.e, row, name, {1, 0.5f}, pos, {110, 110});
    UiKit::image(o, b.mm.offBtn, glm::vec4(1));
    o.addComponent<Button>();
    b.on(o, std::move(fn));
    return b.imageRef(o);
}

// Two choices fit on a row: at -20 and -300 from the right edge, 250 wide, they have 30 between
// them. Both start as not selected, and the controller marks the current one.
M::ImageRef choiceButton(Builder& b, GameObject& row, const std::string& name, glm::vec2 pos,
                         const std::string& text, Handler fn) {
    GameObject& o = UiKit::element(b.e, row, name, {1, 0.5f}, pos, {250, 96});
    UiKit::image(o, b.mm.NotSelectedControls, glm::vec4(1)).sliceScale = 0.5f;
    o.addComponent<Button>();
    UiKit::label(b.e, o, text, 38);
    b.on(o, std::move(fn));
    return b.imageRef(o);
}

// The pages come in tab order (sound, graphics, privacy), and all three must be set, as they are
// used without a test.
void buildSettingsPages(Builder& b, std::array<GameObject*, 3> pages) {
    GameObject& p0 = *pages[0];
    b.mm.SoundImage = toggleButton(b, settingRow(b, p0, "Sound", 20), "SoundImage", {-60, 0},
                                   [](M& m) { m.SetSound(); });
    b.mm.MusicImage = toggleButton(b, settingRow(b, p0, "Music", 140), "MusicImage", {-60, 0},
                                   [](M& m) { m.SetMusic(); });
    GameObject& controls = settingRow(b, p0, "Controls", 260);
    // The numbers in the handlers are the choices themselves: 0 for buttons and 1 for the wheel,
    // and likewise 0 for left and 1 for right below.
    b.mm.ControlsBtn = choiceButton(b, controls, "ControlsBtn", {-300, 0}, "Buttons",
                                    [](M& m) { m.SetControls(0); });
    b.mm.ControlsWheel = choiceButton(b, controls, "ControlsWheel", {-20, 0}, "Wheel",
                                      [](M& m) { m.SetControls(1); });
    GameObject& side = settingRow(b, p0, "Control side", 380);
    b.mm.swapleft =
        choiceButton(b, side, "swapleft", {-300, 0}, "Left", [](M& m) { m.SelectSwapControls(0); });
    b.mm.swapright = choiceButton(b, side, "swapright", {-20, 0}, "Right",
                                  [](M& m) { m.SelectSwapControls(1); });

    GameObject& p1 = *pages[1];
    GameObject& quality = settingRow(b, p1, "Quality", 20);
    const char* names[] = {"Low", "Medium", "High"};
    for (int q = 0; q < 3; ++q) {
        // Counted from the right edge: Low at -420, Medium at -220, High at -20. Widths of 190
        // leave gaps of 10.
        GameObject& o = UiKit::pillButton(b.e, quality, std::string("quality") + names[q],
                                          {1, 0.5f}, {-20.0f - 200.0f * float(2 - q), 0}, {190, 96},
                                          UiKit::kGrey, names[q], 36);
        b.on(o, [q](M& m) { m.setQualitySettings(q); });
        // The frame is 8 larger than the button on each side. qualityBtns holds these frames and
        // not the buttons, so hiding an entry removes only the mark.
        GameObject& mark = UiKit::element(b.e, o, UiKit::entryName("qualityBtns", q),
                                          UiPlace::kCentre, {0, 0}, {206, 112});
        UiKit::image(mark, "frame", UiKit::kOrange, false);
        b.mm.qualityBtns.push_back(mark.ref());
    }
    b.mm.FrontCamImage = toggleButton(b, settingRow(b, p1, "Front parking camera", 140),
                                      "FrontCamImage", {-60, 0}, [](M& m) { m.showFrontCamera(); });
    b.mm.backCamImage = toggleButton(b, settingRow(b, p1, "Rear parking camera", 260),
                                     "backCamImage", {-60, 0}, [](M& m) { m.showBackCamera(); });

    GameObject& p2 = *pages[2];
    GameObject& policy = settingRow(b, p2, "Privacy", 20);
    b.button(policy, "OpenPrivacyBtn", {1, 0.5f}, {-20, 0}, {300, 96}, UiKit::kBlue, "Open",
             [](M& m) { m.OpenPrivayPanel(); });
    GameObject& ads = settingRow(b, p2, "Personalised ads", 140);
    // A picture without a button: it shows the state of the choice, which is made on the privacy
    // card.
    GameObject& indicator =
        b.picture(ads, "personalizedAdBtn", {1, 0.5f}, {-60, 0}, {110, 110}, b.mm.onBtn);
    b.mm.personalizedAdBtn = b.imageRef(indicator);
}

void buildSettings(Builder& b, GameObject& canvas) {
    GameObject& settings = b.panel(canvas, "settingsPanel", {1240, 820});
    b.mm.settingsPanel = settings.ref();
    b.mm.shutDownAllAtStart.push_back(settings.ref());
    b.text(settings, "settingsTitle", kTop, {0, 60}, {600, 90}, "SETTINGS", 64);
    b.round(settings, "settingsClose", {1, 0}, {-30, 30}, 100, UiKit::kRed, "icon_close",
            [](M& m) { m.Back(); });
    const char* tabs[] = {"Sound", "Graphics", "Privacy"};
    // Starts with null pointers; the loop below sets all three before buildSettingsPages() uses
    // them.
    std::array<GameObject*, 3> pages{};
    for (int t = 0; t < 3; ++t) {
        // The tabs are centred at -340, 0 and 340; at 320 wide they have 20 between them.
        GameObject& tab = UiKit::element(b.e, settings, UiKit::entryName("TabBtnsImage", t), kTop,
                                         {-340.0f + 340.0f * float(t), 160}, {320, 90});
        UiKit::image(tab, b.mm.NotSelectedTabSprite, glm::vec4(1)).sliceScale = 0.5f;
        tab.addComponent<Button>();
        b.on(tab, [t](M& m) { m.SettingTabBtn(t); });
        // TabBtnsImage, TabBtnsText and settingsTabPanel gain one entry each per pass, so a tab
        // number picks the matching picture, text and page.
        b.mm.TabBtnsImage.push_back(b.imageRef(tab));
        GameObject& label = UiKit::fill(b.e, tab, UiKit::entryName("TabBtnsText", t));
        Text& text = label.addComponent<Text>();
        text.text = tabs[t];
        text.fontSize = 42;
        text.shadowOffset = {0, 3};
        b.mm.TabBtnsText.push_back(text.ref<Text>());
        // The pages lie in the same place, so just one should be active at a time.
        GameObject& page = UiKit::element(b.e, settings, UiKit::entryName("settingsTabPanel", t),
                                          kTop, {0, 250}, {1100, 540});
        b.mm.settingsTabPanel.push_back(page.ref());
        pages[size_t(t)] = &page;
    }
    buildSettingsPages(b, pages);
}

// ------------------------------------------------------- privacy, notices

void buildPrivacy(Builder& b, GameObject& canvas) {
    // Over a dimmed screen that takes every press around the card: it opens
    // over the main menu or the settings, and neither may act or show through.
    GameObject& shade = b.layer(canvas, "privacyPanel");
    UiKit::image(shade, "white", {0, 0, 0, 0.7f});
    // The controller holds the shade, so hiding it takes the card away too.
    b.mm.privacyPanel = shade.ref();
    b.mm.shutDownAllAtStart.push_back(shade.ref());
    // kPanelLight has an alpha of 0.95; its colour is reused here with an alpha of 1.
    GameObject& p =
        b.panel(shade, "privacyCard", {1100, 620}, glm::vec4(glm::vec3(kPanelLight), 1));
    b.text(p, "privacyTitle", kTop, {0, 60}, {800, 90}, "PRIVACY", 60);
    auto body = b.text(p, "privacyText", kTop, {0, 190}, {960, 140},
                       "We show ads to keep the game free. Choose whether they may be "
                       "personalised.",
                       36);
    // Keeps the paragraph at size 36 over several lines.
    body.get()->shrinkToFit = false;
    b.round(p, "privacyClose", {1, 0}, {-30, 30}, 100, UiKit::kRed, "icon_close",
            [](M& m) { m.Back(); });
    const std::pair<const char*, const char*> choices[] = {{"AcceptBtn", "acceptHighlighter"},
                                                           {"DeclineBtn", "declineHighlighter"}};
    // 0 is Accept, at x = -230, and 1 is Decline, at 230. The same number picks the colour, the
    // label, the action and the field for the frame.
    for (int i = 0; i < 2; ++i) {
        GameObject& c = b.button(
            p, choices[i].first, UiPlace::kCentre, {-230.0f + 460.0f * float(i), 90}, {380, 110},
            i == 0 ? UiKit::kGreen : UiKit::kGrey, i == 0 ? "Accept" : "Decline",
            [i](M& m) { i == 0 ? m.PAAccept() : m.PADecline(); });
        // Both frames start visible, 10 larger than the button on each side; the controller has to
        // leave only the current choice marked.
        GameObject& mark =
            UiKit::element(b.e, c, choices[i].second, UiPlace::kCentre, {0, 0}, {400, 130});
        UiKit::image(mark, "frame", {1, 1, 1, 1}, false);
        (i == 0 ? b.mm.acceptHighlighter : b.mm.declineHighlighter) = mark.ref();
    }
    b.button(p, "PolicyLinkBtn", {0.5f, 1}, {0, -40}, {420, 90}, UiKit::kBlue, "Read the policy",
             [](M& m) { m.PrivacyClick(); });

    // The first-run policy notice: while it is up, its button ends the loading.
    GameObject& notice = b.panel(canvas, "PrivacyPolicy", {1000, 500}, kPanelLight);
    // Hidden directly and not entered in shutDownAllAtStart, so hiding the other screens at the
    // start cannot close it once it has been shown.
    notice.setActive(false);
    b.mm.PrivacyPolicy = notice.ref();
    b.text(notice, "PrivacyPolicyText", kTop, {0, 150}, {900, 160},
           "By playing you accept the privacy policy.", 40);
    b.button(notice, "PrivacyPolicyOk", {0.5f, 1}, {0, -90}, {300, 100}, UiKit::kGreen, "OK",
             [](M& m) {
                 M::show(m.PrivacyPolicy, false);
                 m.DeactivateLoadingPanel();
             });
}

void buildNotices(Builder& b, GameObject& canvas) {
    GameObject& toast =
        UiKit::element(b.e, canvas, "NotificationObject", kTop, {0, 160}, {1000, 110});
    UiKit::image(toast, "pill", {0.08f, 0.35f, 0.12f, 0.95f}, false);
    b.mm.NotificationObject = toast.ref();
    b.mm.shutDownAllAtStart.push_back(toast.ref());
    // Inset by 30 at both sides, which keeps the text off the pill's round ends.
    GameObject& msg = UiKit::fill(b.e, toast, "NotificationText", {30, 0});
    Text& t = msg.addComponent<Text>();
    t.fontSize = 44;
    t.shrinkToFit = true;
    t.outlineWidth = 3;
    b.mm.NotificationText = t.ref<Text>();
    // One burst at each end: i is also the horizontal anchor, 0 for the left edge and 1 for the
    // right, and the offset of 40 pushes the picture outwards.
    for (int i = 0; i < 2; ++i) {
        GameObject& p =
            b.picture(toast, UiKit::entryName("NotificationParticle", i), {float(i), 0.5f},
                      {i == 0 ? -40.0f : 40.0f, 0}, {260, 260}, "confetti");
        b.mm.NotificationParticle.push_back(p.ref());
    }
    // Placed above the locked-mode notices, which take up 140 to 240 from the bottom edge.
    // Starting at 260, this one can show together with them.
    GameObject& offline =
        UiKit::element(b.e, canvas, "InternetNotAvailable", {0.5f, 1}, {0, -260}, {900, 110});
    UiKit::image(offline, "pill", {0.45f, 0.08f, 0.06f, 0.92f}, false);
    UiKit::label(b.e, offline, "No internet connection", 44);
    b.mm.InternetNotAvailable = offline.ref();
    b.mm.shutDownAllAtStart.push_back(offline.ref());

    GameObject& sounds = b.e.createObject("Sounds");
    // The source is reachable through its own field and through the `sounds` list, so whatever
    // treats all sounds alike includes it.
    auto& complete = b.e.createObject("complete", &sounds).addComponent<platform::AudioSource>();
    complete.clip = "complete";
    b.mm.complete = complete.ref<platform::AudioSource>();
    b.mm.sounds.push_back(b.mm.complete);
}

// The garage: browsing arrows, choose / start, unlock with coins or
// advertisements, the shop's entry and a coin offer.
void buildGarage(Builder& b, GameObject& canvas) {
    GameObject& g = b.layer(canvas, "GaragePanel");
    b.mm.GaragePanel = g.ref();
    b.mm.shutDownAllAtStart.push_back(g.ref());
    b.text(g, "garageTitle", kTop, {0, 190}, {700, 100}, "GARAGE", 72);
    b.backButton(g, "garageBack");
    // Each arrow with its shadow, shown and hidden together.
    auto arrow = [&](const char* name, glm::vec2 anchor, const char* icon, Handler fn) {
        // The holder's reference is what the controller gets, so deactivating it removes
        // everything under it.
        GameObject& holder = UiKit::element(b.e, g, name, anchor, {0, 40}, {180, 180});
        b.round(holder, std::string(name) + "Btn", UiPlace::kCentre, {0, 0}, 140, UiKit::kGrey,
                icon, fn);
        return holder.ref();
    };
    // The arrows stand at 0.3 and 0.97 of the width, on either side of the vehicle, which is shown
    // right of the middle.
    b.mm.Left = arrow("Left", {0.3f, 0.5f}, "icon_left", [](M& m) { m.Previous(); });
    b.mm.right = arrow("right", {0.97f, 0.5f}, "icon_right", [](M& m) { m.Next(); });
    b.mm.StartLevelBtn = b.button(g, "StartLevelBtn", {1, 1}, {-60, -190}, {420, 140},
                                  UiKit::kGreen, "START", [](M& m) { m.StartLevel(); })
                             .ref();
    // Has the same place and size as StartLevelBtn, so only one of the two may be active at a
    // time.
    b.mm.selectBtn =
        b.button(g, "selectBtn", {1, 1}, {-60, -190}, {420, 140}, UiKit::kGreen, "SELECT",
                 [](M& m) {
                     m.SelectVehicle();
                     m.ShowNotification("Vehicle selected");
                 })
            .ref();
    GameObject& select = b.button(g, "SelectVehicleBtn", {1, 1}, {-60, -350}, {420, 120},
                                  UiKit::kBlue, "SELECT", [](M& m) { m.SelectVehicle(); });
    // Starts inactive and is not in shutDownAllAtStart. It selects as selectBtn does, but without
    // the notification.
    select.setActive(false);
    b.mm.SelectVehicleBtn = select.ref();
    b.mm.ModifyBtn =
        b.button(g, "ModifyBtn", {0, 1}, {60, -190}, {420, 140}, UiKit::kOrange, "CUSTOMIZE",
                 [](M& m) {
                     // The controller prepares the customization before the screens change places;
                     // view 1 is the overview in kViews.
                     m.CustomizeVehicle();
                     M::show(m.GaragePanel, false);
                     M::show(m.ModificationPanel, true);
                     m.changeCamAnimation(1);
                 })
            .ref();
    // A holder for the two ways to unlock: 860 wide with two buttons of 410, so 40 is left between
    // them. Hiding it removes both offers at once.
    GameObject& unlock = UiKit::element(b.e, g, "unlockBtn", {0.5f, 1}, {0, -150}, {860, 130});
    b.mm.unlockBtn = unlock.ref();
    // The button's own label is empty, because the price is a separate text that the controller
    // updates, shown beside the coin.
    GameObject& buy = b.button(unlock, "buyVehicleBtn", {0, 0.5f}, {0, 0}, {410, 120},
                               UiKit::kGreen, "", [](M& m) { m.PurchaseVehicle(); });
    b.picture(buy, "buyVehicleCoin", {0, 0.5f}, {40, 0}, {70, 70}, "icon_coin");
    b.mm.VehiclePriceInfo =
        b.text(buy, "VehiclePriceInfo", {0.5f, 0.5f}, {40, 0}, {280, 80}, "0", 50);
    GameObject& ad = b.button(unlock, "watchVehicleAdBtn", {1, 0.5f}, {0, 0}, {410, 120},
                              UiKit::kBlue, "", [](M& m) { m.WatchVideoUnlocksCar(); });
    b.mm.buyCarWithAd =
        b.text(ad, "buyCarWithAd", {0.5f, 0.5f}, {0, 0}, {380, 80}, "Watch Ad (0/0)", 44);
    b.button(g, "WatchVideoCoinsBtn", {1, 0}, {-60, 160}, {420, 100}, UiKit::kOrange,
             "+500 COINS (AD)", [](M& m) { m.WatchVideoCoins(); });

    // A child of the canvas, so hiding the garage does not hide it.
    GameObject& poor = b.panel(canvas, "NotEnoughCoins", {900, 460}, kPanelLight);
    b.mm.NotEnoughCoins = poor.ref();
    b.mm.shutDownAllAtStart.push_back(poor.ref());
    b.text(poor, "NotEnoughCoinsTitle", kTop, {0, 70}, {800, 90}, "NOT ENOUGH COINS", 60);
    b.text(poor, "NotEnoughCoinsText", kTop, {0, 180}, {800, 80},
           "Finish levels or watch an ad to earn more.", 38);
    b.button(poor, "NotEnoughCoinsOk", {0.5f, 1}, {0, -70}, {300, 100}, UiKit::kGreen, "OK",
             [](M& m) { M::show(m.NotEnoughCoins, false); });
}

// ------------------------------------------------------------------ shop

// Names of the camber and suspension presets on their buttons.
const char* const kPresetNames[2][4] = {{"Neutral", "Mild", "Track", "Stance"},
                                        {"Standard", "Lowered", "Raised", "Off-road"}};

// The click handlers keep a reference to `f`, so it must be an entry of a table that outlives the
// buttons, never a local copy.
void buildFamilyPanel(Builder& b, GameObject& canvas, const CustomizationShop::Family& f,
                      int options) {
    using Look = CustomizationShop::Look;
    GameObject& p = UiKit::element(b.e, canvas, f.panelName, {0.5f, 1}, {0, -20}, {1720, 270});
    UiKit::image(p, "rounded", kPanel);
    // The member pointer f.panel is read first and then applied to the controller. Where a method
    // is called on such a field, as with push_back below, the parentheses are needed, or the call
    // would be applied to the pointer.
    b.mm.*f.panel = p.ref();
    b.mm.shutDownAllAtStart.push_back(p.ref());
    b.text(p, std::string(f.panelName) + "Title", {0, 0}, {40, 20}, {400, 60}, f.title, 46);
    // Up to 8 options keep the full spacing of 160; from 9 on they share 1300, so 10 options stand
    // 130 apart.
    const float step = std::min(160.0f, 1300.0f / float(options));
    for (int i = 0; i < options; ++i) {
        const std::string entry = UiKit::entryName(f.buttonsName, i);
        // The row is centred on the panel: 5 options at 160 run from -320 to 320.
        GameObject& o = UiKit::element(
            b.e, p, entry, kTop, {(float(i) - float(options - 1) * 0.5f) * step, 100}, {140, 140});
        // The first child shows the option.
        GameObject& look = UiKit::fill(b.e, o, entry + "Look", {10, 10});
        UiKit::image(look, "rounded", glm::vec4(1));
        UiKit::image(o, "rounded", UiKit::kDark);
        o.addComponent<Button>();
        b.on(o, [&f, i](M& m) { m.shop().click(f, i); });
        // For these families the button shows a grey tile with the preset's name in place of a
        // picture. The names repeat after four, so option 5 reads like option 1.
        if (f.look == Look::Scene) {
            look.getComponent<Image>()->color = UiKit::kGrey;
            UiKit::label(b.e, look, kPresetNames[f.family == state::Family::Camber ? 0 : 1][i % 4],
                         28);
        }
        GameObject& mark = UiKit::element(b.e, o, UiKit::entryName(f.highlightsName, i),
                                          UiPlace::kCentre, {0, 0}, {160, 160});
        UiKit::image(mark, "frame", UiKit::kOrange, false);
        (b.mm.*f.highlights).push_back(mark.ref());
        GameObject& lock =
            b.picture(o, UiKit::entryName(f.locksName, i), {1, 0}, {-8, 8}, {56, 56}, "icon_lock");
        // Option 0 starts without a lock. The lock is still created and stored, so that
        // highlights, locks and buttons have the same length and one index fits all three.
        if (i == 0) lock.setActive(false);
        (b.mm.*f.locks).push_back(lock.ref());
        (b.mm.*f.buttons).push_back(o.ref());
    }
    // Measured from the panel's top edge, -110 with a height of 90 puts the button above the panel
    // with 20 to spare. The watch button and the warning stand on the same line.
    b.mm.*f.buy = b.button(p, f.buyName, {1, 0}, {-360, -110}, {300, 90}, UiKit::kGreen, "BUY 500",
                           [&f](M& m) { m.shop().buy(f); })
                      .ref();
    b.mm.*f.watch = b.button(p, f.watchName, {1, 0}, {-30, -110}, {300, 90}, UiKit::kBlue,
                             "WATCH AD", [&f](M& m) { m.shop().watch(f); })
                        .ref();
    GameObject& warn = UiKit::element(b.e, p, f.warningName, {0, 0}, {30, -110}, {800, 80});
    UiKit::image(warn, "pill", {0.45f, 0.08f, 0.06f, 0.92f}, false);
    UiKit::label(b.e, warn, "Buy or unlock this option to keep it", 36);
    b.mm.shutDownAllAtStart.push_back(warn.ref());
    b.mm.*f.warning = warn.ref();
    // These two and the warning are listed on their own although they are children of the panel:
    // showing the panel then does not bring them up with it.
    for (auto field : {f.buy, f.watch})
        b.mm.shutDownAllAtStart.push_back(b.mm.*field);
    // The tick and the arrow are the two ways out of the panel, one keeping the option tried on
    // and the other discarding it.
    b.round(p, std::string(f.panelName) + "Keep", {1, 0.5f}, {-30, 20}, 110, UiKit::kGreen,
            "icon_check", [&f](M& m) { m.shop().keep(f); });
    b.round(p, std::string(f.panelName) + "Back", {0, 0.5f}, {30, 20}, 110, UiKit::kGrey,
            "icon_left", [&f](M& m) { m.shop().discard(f); });
}

void buildShop(Builder& b, GameObject& canvas) {
    GameObject& overview = b.layer(canvas, "ModificationPanel");
    b.mm.ModificationPanel = overview.ref();
    b.mm.shutDownAllAtStart.push_back(overview.ref());
    b.text(overview, "ModificationTitle", kTop, {0, 190}, {800, 100}, "CUSTOMIZE", 72);
    b.round(overview, "ModificationBack", {0, 0}, {40, 40}, 110, UiKit::kGrey, "icon_left",
            [](M& m) { m.shop().backToGarage(); });
    const VehicleCatalogue& catalogue = VehicleCatalogue::game();
    const auto& families = CustomizationShop::families();
    // One name for each family, in the order of families(). A family added there needs a name here
    // as well, because the loop below reads this array by the same index.
    const char* const buttonNames[] = {"paintBtn",   "windowBtn", "rimBtn",       "caliperBtn",
                                       "spoilerBtn", "camberBtn", "suspensionBtn"};
    for (size_t i = 0; i < families.size(); ++i) {
        const CustomizationShop::Family& f = families[i];
        // The 3 is the middle index of seven, so the buttons run from -750 to 750. With widths of
        // 230 they have 20 between them.
        GameObject& o =
            b.button(overview, buttonNames[i], {0.5f, 1}, {(float(i) - 3.0f) * 250.0f, -180},
                     {230, 120}, UiKit::kBlue, f.title, [&f](M& m) {
                         // The family's panel is built further down in the same pass. This works
                         // because the field is read when the button is pressed, not when the
                         // handler is made.
                         M::show(m.*f.panel, true);
                         M::show(m.ModificationPanel, false);
                         m.shop().open(f);
                         m.changeCamAnimation(f.cameraView);
                     });
        // Only these two buttons are kept by the controller; the others need no reference after
        // they are built.
        if (f.family == state::Family::Body) b.mm.paintBtn = o.ref();
        if (f.family == state::Family::Spoiler) b.mm.spoilerBtn = o.ref();
        // One panel serves all vehicles, so it is built with the catalogue's highest option count
        // for the family.
        buildFamilyPanel(b, canvas, f, catalogue.mostOptions(f.family));
    }
}

void buildLoading(Builder& b, GameObject& canvas) {
    GameObject& loading = b.layer(canvas, "LoadingPanel");
    // Opaque black, so the unfinished menu does not show around or behind the picture.
    UiKit::image(loading, "white", {0, 0, 0, 1});
    // Not entered in shutDownAllAtStart, unlike most screens: it has to stay up while the others
    // are being hidden.
    b.mm.LoadingPanel = loading.ref();
    GameObject& picture = UiKit::fill(b.e, loading, "loadingimage");
    b.mm.loadingimage = UiKit::image(picture, "loadingScenes0", glm::vec4(1)).ref<Image>();
    // The names "loadingScenes0" to "loadingScenes2" are stored for the controller to choose from;
    // the first is shown until then.
    for (int i = 0; i < 3; ++i)
        b.mm.loadingScenes.push_back("loadingScenes" + std::to_string(i));
    GameObject& bar =
        UiKit::element(b.e, loading, "loadingLabel", {0.5f, 1}, {0, -110}, {520, 100});
    UiKit::image(bar, "pill", UiKit::kDark, false);
    UiKit::label(b.e, bar, "Loading...", 50);
}

}  // namespace

void MenuScene::build(Engine& e) {
    GameObject& root = e.createObject("MenuManager");
    // Created before everything else, since the build functions write into its fields.
    auto& mm = root.addComponent<M>();
    buildShowroom(e, mm);

    GameObject& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    Builder b{e, mm};
    buildMainMenu(b, canvas);
    // Takes its place on the canvas before the level panels, so a panel opened from a card lies
    // over the selection.
    GameObject& selection = buildModeSelection(b, canvas);
    buildLevelPanels(b, canvas, ModeTable::shipped());
    buildModeCards(b, selection, canvas);
    buildGarage(b, canvas);
    buildShop(b, canvas);
    buildSettings(b, canvas);
    // Comes after the garage, shop and settings screens, so the coins stay visible over them.
    buildTopBar(b, canvas);
    buildPrivacy(b, canvas);  // over the top bar too
    buildNotices(b, canvas);
    buildLoading(b, canvas);
    // The list copies the references, so this must follow the functions that set them. These three
    // start hidden like the panels, and the controller then chooses what to open.
    for (const M::ObjectRef& o : {mm.MainMenu, mm.topbar, mm.ModeSelection})
        mm.shutDownAllAtStart.push_back(o);
    PersistentObjects::makeAll(e);  // for a menu opened directly
}

platform::SceneEntry MenuScene::entry() {
    // The function captures nothing, so the entry can be stored and run again for each load of the
    // scene.
    return {std::string(name), [](Engine& e) { MenuScene::build(e); }};
}

}  // namespace parkline
