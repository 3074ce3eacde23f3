/*
 * Assembles the parking-jam scene from code. buildWith creates the manager and the controller
 * first, because the world, sound and interface builders that follow store references in them.
 * Shapes come through PropKit, which shares meshes by key and materials by name, so the strings
 * built here decide what is shared. Canvas elements made later lie over earlier ones, which fixes
 * the order: touch pad, play buttons, panels, loading cover.
 */
#include "content/ParkingJamScene.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/PersistentObjects.h"
#include "content/PropKit.h"
#include "parkingjam/JamGameController.h"
#include "parkingjam/JamLotView.h"
#include "parkingjam/JamTouchPad.h"
#include "parkingjam/ParkingjamMnager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPath.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/render/CameraView.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"

namespace parkline {

namespace {

using platform::Engine;
using platform::GameObject;
using platform::UiKit;

// Scene data.
constexpr int kShowInterstitialAfterLevels = 3;
constexpr int kAdLevels = 0;

// ------------------------------------------------------------ models

struct SkinLook {
    // Shown on the skin's button and also part of the paint material's name in buildCar, so two
    // skins with the same name would share paints.
    const char* name;
    int price;
    // Indexed by the car's paint number modulo the array size, so a skin has to fill all six
    // slots; a repeated colour is fine, as in MIDNIGHT.
    std::array<glm::vec4, 6> paints;
};

// The position in this table is the skin number: buildCar, SkinButton and the controller's skins
// list all use it. Entry 0 is also the fallback for a number out of range, so the table can't be
// empty.
const SkinLook kSkins[] = {
    {"CLASSIC",
     0,
     {{{0.86f, 0.16f, 0.14f, 1},
       {0.15f, 0.42f, 0.88f, 1},
       {0.98f, 0.78f, 0.12f, 1},
       {0.20f, 0.68f, 0.30f, 1},
       {0.96f, 0.50f, 0.10f, 1},
       {0.62f, 0.28f, 0.78f, 1}}}},
    {"PASTEL",
     60,
     {{{0.96f, 0.62f, 0.66f, 1},
       {0.58f, 0.78f, 0.96f, 1},
       {0.99f, 0.90f, 0.58f, 1},
       {0.62f, 0.90f, 0.70f, 1},
       {0.98f, 0.76f, 0.56f, 1},
       {0.80f, 0.68f, 0.95f, 1}}}},
    {"NEON",
     120,
     {{{1.00f, 0.10f, 0.55f, 1},
       {0.10f, 0.95f, 0.95f, 1},
       {0.75f, 1.00f, 0.10f, 1},
       {1.00f, 0.45f, 0.00f, 1},
       {0.55f, 0.20f, 1.00f, 1},
       {0.10f, 1.00f, 0.45f, 1}}}},
    {"TAXI",
     200,
     {{{0.99f, 0.80f, 0.08f, 1},
       {0.10f, 0.10f, 0.11f, 1},
       {0.96f, 0.58f, 0.06f, 1},
       {0.93f, 0.93f, 0.90f, 1},
       {0.99f, 0.92f, 0.35f, 1},
       {0.30f, 0.30f, 0.32f, 1}}}},
    {"MIDNIGHT",
     300,
     {{{0.08f, 0.09f, 0.12f, 1},
       {0.92f, 0.93f, 0.95f, 1},
       {0.08f, 0.09f, 0.12f, 1},
       {0.55f, 0.57f, 0.62f, 1},
       {0.08f, 0.09f, 0.12f, 1},
       {0.92f, 0.93f, 0.95f, 1}}}},
};
constexpr int kSkinCount = int(std::size(kSkins));

constexpr glm::vec4 kGlass{0.12f, 0.16f, 0.22f, 1};
constexpr glm::vec4 kJamTyre{0.06f, 0.06f, 0.07f, 1};
constexpr glm::vec4 kJamHeadlight{1.0f, 0.96f, 0.78f, 1};
constexpr glm::vec4 kJamTaillight{0.85f, 0.05f, 0.05f, 1};

// The mesh key holds the size but not the radius, so a given size has to come with the same radius
// each time. A second radius for a known size would get the mesh made first.
GameObject& roundedPart(GameObject& parent, const std::string& name, const glm::vec3& at,
                        const glm::vec3& size, float radius, const std::string& material,
                        const glm::vec4& colour) {
    const std::string key = "jam rounded " + std::to_string(size.x) + " " + std::to_string(size.y) +
                            " " + std::to_string(size.z);
    return PropKit::part(
        parent, name, at, key, [=] { return platform::MeshBuilder::roundedBox(size, radius); },
        material, colour);
}

// A car (2 cells) or a van (3 cells) facing +Z, centred on its footprint.
void buildCar(GameObject& car, const jam::Car& c, int paintNo, int skin, float cell) {
    // A skin number outside the table, negative or too large, falls back to the first skin instead
    // of reading past the end.
    const SkinLook& look = kSkins[skin >= 0 && skin < kSkinCount ? skin : 0];
    // Paint numbers wrap round: with six paints, number 7 takes slot 1. The cast to an unsigned
    // type keeps even a negative number inside the array.
    const size_t slot = size_t(paintNo) % look.paints.size();
    // Materials are cached by name and keep their first colour, so the name must carry both skin
    // and slot. Without the skin, a car rebuilt after a change of skin would keep its old paint.
    const std::string paint = std::string("jam paint ") + look.name + " " + std::to_string(slot);
    const glm::vec4 colour = look.paints[slot];
    // Only a length of exactly 3 gets van proportions. Any other length is drawn as a car,
    // stretched to the cells it covers.
    const bool van = c.length == 3;
    // Leaves 0.3 free on each side within the footprint, so neighbours don't touch. With a cell of
    // 2, a van would be 5.4 long and 1.4 wide.
    const float len = c.length * cell - 0.6f, wide = cell - 0.6f;
    // ride is both the height of the body's underside and that of the wheel centres, so the upper
    // half of each wheel overlaps the body.
    const float bodyH = van ? 1.0f : 0.7f, ride = 0.28f;
    roundedPart(car, "body", {0, ride + bodyH / 2, 0}, {wide, bodyH, len}, 0.18f, paint, colour);
    // Cabin towards the back for cars, most of the length for vans.
    const float cabinLen = van ? len * 0.62f : len * 0.5f;
    // As fractions of the length from the middle, a van's cabin spans -0.19 to 0.43 and a car's
    // -0.31 to 0.19, which leaves a car a long bonnet and a van a short one.
    const float cabinZ = van ? len * 0.12f : -len * 0.06f;
    const float cabinH = van ? 0.8f : 0.55f;
    // The 0.05 sinks the cabin into the body so that no gap shows between the two rounded shapes.
    roundedPart(car, "cabin", {0, ride + bodyH + cabinH / 2 - 0.05f, cabinZ},
                {wide * 0.86f, cabinH, cabinLen}, 0.16f, paint, colour);
    // Dark glass shows which way the car faces: the windscreen is at the front.
    PropKit::boxPart(car, "windscreen", {0, ride + bodyH + cabinH * 0.45f, cabinZ + cabinLen / 2},
                     {wide * 0.8f, cabinH * 0.75f, 0.06f}, "jam glass", kGlass);
    // Slightly wider than the cabin (0.88 against 0.86 of the width), so the glass stands out on
    // both sides. At the cabin's width or less it would be hidden inside.
    PropKit::boxPart(car, "windows", {0, ride + bodyH + cabinH * 0.45f, cabinZ},
                     {wide * 0.88f, cabinH * 0.5f, cabinLen * 0.8f}, "jam glass", kGlass);
    for (int side : {-1, 1}) {
        // The lamp is 0.04 thick and centred 0.01 beyond the end of the body, so 0.03 of it sticks
        // out and its face isn't lost in the bodywork.
        PropKit::boxPart(car, side < 0 ? "headlightL" : "headlightR",
                         {side * wide * 0.32f, ride + bodyH * 0.6f, len / 2 + 0.01f},
                         {wide * 0.22f, 0.14f, 0.04f}, "jam headlight", kJamHeadlight);
        PropKit::boxPart(car, side < 0 ? "taillightL" : "taillightR",
                         {side * wide * 0.34f, ride + bodyH * 0.6f, -len / 2 - 0.01f},
                         {wide * 0.2f, 0.12f, 0.04f}, "jam taillight", kJamTaillight);
        for (int end : {-1, 1}) {
            GameObject& w = PropKit::part(
                car, "wheel", {side * wide * 0.5f, ride, end * len * 0.32f}, "jam wheel",
                [] { return platform::MeshBuilder::cylinder(0.3f, 0.22f, 16); }, "jam tyre",
                kJamTyre);
            // The cylinder is made standing upright; a quarter turn about z lays its axis along x,
            // across the car, as an axle.
            w.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        }
    }
}

// Ground, bays, kerb, the exit road round the lot, grass, and the obstacles.
void buildLot(GameObject& root, const jam::Board& b, const JamLotView& view) {
    const float cell = view.cellSize;
    const float w = b.width * cell, h = b.height * cell;
    const float road = view.roadMetres, kerb = view.kerbMetres;
    // The ground is a stack of nested slabs, not cut-outs: each smaller one has a higher top and
    // hides the middle of the one below. The tops are at -0.07 for grass, -0.01 for road, 0.05 for
    // kerb and 0.06 for asphalt. Keep that order when changing a height or thickness, or a lower
    // layer will show through.
    PropKit::boxPart(root, "grass", {0, -0.12f, 0}, {w + 300, 0.1f, h + 300}, "jam grass",
                     {0.33f, 0.55f, 0.27f, 1});
    PropKit::boxPart(root, "exitRoad", {0, -0.06f, 0},
                     {w + 2 * (road + kerb), 0.1f, h + 2 * (road + kerb)}, "jam road",
                     {0.20f, 0.21f, 0.23f, 1});
    // Dashed centre line of the ring road.
    const float ring = road / 2 + kerb;
    // ring is the distance from the lot's edge to the middle of the road, past the kerb. Sides 0
    // and 1 run along x at the two z edges; sides 2 and 3 run along z at the two x edges.
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float span = alongX ? w + 2 * ring : h + 2 * ring;
        const float off = (alongX ? h / 2 : w / 2) + ring;
        // Dashes are 1 long and 2 apart, and the first starts 0.1 in from the corner. A span of 10
        // gives five, centred at -4.4, -2.4, -0.4, 1.6 and 3.6.
        for (float t = -span / 2 + 0.6f; t < span / 2; t += 2.0f) {
            const glm::vec3 at = alongX ? glm::vec3(t, 0.0f, side == 0 ? -off : off)
                                        : glm::vec3(side == 2 ? -off : off, 0.0f, t);
            PropKit::boxPart(root, "roadDash", at,
                             alongX ? glm::vec3(1.0f, 0.02f, 0.16f) : glm::vec3(0.16f, 0.02f, 1.0f),
                             "jam road paint", {0.95f, 0.85f, 0.3f, 1});
        }
    }
    PropKit::boxPart(root, "kerb", {0, -0.03f, 0}, {w + 2 * kerb, 0.16f, h + 2 * kerb}, "jam kerb",
                     {0.75f, 0.75f, 0.72f, 1});
    PropKit::boxPart(root, "asphalt", {0, 0, 0}, {w, 0.12f, h}, "jam asphalt",
                     {0.34f, 0.35f, 0.38f, 1});
    // Painted bay lines between the cells.
    for (int x = 1; x < b.width; ++x)
        PropKit::boxPart(root, "bayLine", {(x - b.width / 2.0f) * cell, 0.065f, 0},
                         {0.07f, 0.01f, h - 0.3f}, "jam line", {0.88f, 0.88f, 0.86f, 1});
    // Lines go on inner boundaries only, so six rows give five lines, at -2 to 2 cells from the
    // middle, and one row gives none. They stop 0.15 short of the lot's edges and rest on the
    // asphalt's top at 0.06.
    for (int y = 1; y < b.height; ++y)
        PropKit::boxPart(root, "bayLine", {0, 0.065f, (y - b.height / 2.0f) * cell},
                         {w - 0.3f, 0.01f, 0.07f}, "jam line", {0.88f, 0.88f, 0.86f, 1});
    for (const jam::Obstacle& o : b.obstacles) {
        const glm::vec3 at = view.cellCentre(float(o.x), float(o.y));
        // The anchor sits at the cell's centre and the shapes below are placed relative to it, so
        // they need no board coordinates.
        GameObject& ob = PropKit::anchor(root, jam::obstacleName(o.kind), at);
        // There is no default branch: a new obstacle kind without a case here would get an anchor
        // with nothing to see.
        switch (o.kind) {
            case jam::ObstacleKind::Bollard:
                // i % 2 picks the column and the integer division i / 2 the row, which makes a two
                // by two group with posts 0.225 of a cell from the centre on each axis.
                for (int i = 0; i < 4; ++i)
                    PropKit::part(
                        ob, "post",
                        {(i % 2 - 0.5f) * cell * 0.45f, 0.5f, (i / 2 - 0.5f) * cell * 0.45f},
                        "jam bollard",
                        [] { return platform::MeshBuilder::cylinder(0.2f, 1.1f, 12); },
                        "jam bollard", {0.95f, 0.65f, 0.1f, 1});
                break;
            case jam::ObstacleKind::Planter:
                PropKit::boxPart(ob, "box", {0, 0.35f, 0}, {cell - 0.4f, 0.7f, cell - 0.4f},
                                 "jam planter", {0.55f, 0.38f, 0.25f, 1});
                // A sphere of radius 0.75 centred at 1.0 reaches down to 0.25, well inside the box
                // whose top is at 0.7, so the shrub seems to grow out of it.
                PropKit::part(ob, "shrub", {0, 1.0f, 0}, "jam shrub",
                              [] { return platform::MeshBuilder::sphere(0.75f, 8, 12); },
                              "jam shrub", {0.18f, 0.5f, 0.2f, 1});
                break;
            case jam::ObstacleKind::Kiosk:
                PropKit::boxPart(ob, "booth", {0, 1.0f, 0}, {cell - 0.5f, 2.0f, cell - 0.5f},
                                 "jam kiosk", {0.9f, 0.9f, 0.88f, 1});
                // The roof's underside meets the top of the booth at 2.0 and overhangs it by 0.15
                // on each side.
                PropKit::boxPart(ob, "roof", {0, 2.1f, 0}, {cell - 0.2f, 0.2f, cell - 0.2f},
                                 "jam kiosk roof", {0.2f, 0.45f, 0.8f, 1});
                break;
        }
    }
}

// Makes the hint arrow and the selection mark as hidden children of the view and gives it
// references to them. Both are built once and are separate from the objects the buildLot and
// buildCar hooks fill.
void buildMarkers(Engine& e, JamLotView& view) {
    GameObject& hint = e.createObject("hintMarker", &view.object());
    // An arrow: a shaft and a head of two bars meeting at the tip, along +Z.
    const glm::vec4 yellow{1.0f, 0.85f, 0.1f, 1};
    PropKit::boxPart(hint, "shaft", {0, 0, -0.3f}, {0.5f, 0.3f, 1.8f}, "jam hint", yellow);
    for (int side : {-1, 1}) {
        GameObject& bar = PropKit::boxPart(hint, "head", {side * 0.42f, 0, 0.45f},
                                           {0.45f, 0.3f, 1.4f}, "jam hint", yellow);
        // Each bar leans inwards as it goes forward. The one at x 0.42 turns by -40 degrees, which
        // brings its front end to about x -0.03, z 0.99, where it meets its mirror image. With the
        // opposite sign the head would open forwards.
        bar.setLocalRotation(glm::angleAxis(glm::radians(-side * 40.0f), glm::vec3(0, 1, 0)));
    }
    // Scaling the parent enlarges the parts and their offsets together, so the arrow keeps its
    // shape.
    hint.setLocalScale(glm::vec3(1.5f));
    hint.setActive(false);
    view.hintMarker = hint.ref();
    GameObject& mark = e.createObject("selectionMark", &view.object());
    PropKit::boxPart(mark, "ring", {0, 0.07f, 0}, {view.cellSize - 0.1f, 0.02f, view.cellSize},
                     "jam selection", {1.0f, 1.0f, 1.0f, 1});
    mark.setActive(false);
    view.selectionMark = mark.ref();
}

// Creates light, camera and lot view, in that order because the view needs the camera's reference.
// The view is given hooks for drawing lots and cars, so the shapes stay in this file.
void buildWorld(Engine& e, JamGameController& game) {
    GameObject& sun = e.createObject("Lighting");
    auto& light = sun.addComponent<platform::Lighting>();
    light.settings.shadowRange = 30.0f;
    light.settings.fogStart = 80.0f;

    GameObject& camera = e.createObject("camera");
    camera.setTag("MainCamera");
    auto& view3d = camera.addComponent<platform::CameraView>();
    view3d.fieldOfView = 50.0f;

    GameObject& lotObject = e.createObject("view");
    auto& view = lotObject.addComponent<JamLotView>();
    view.camera = view3d.ref<platform::CameraView>();
    const float cell = view.cellSize;
    // Captures the view by reference, which holds as long as the view does since the hook is
    // stored in it. Cell size, road and kerb are therefore read when the lot is built, whereas the
    // car hook below keeps the cell size copied above; change that size before this point or the
    // two will disagree.
    view.buildLot = [&view](GameObject& root, const jam::Board& b) { buildLot(root, b, view); };
    // Taken from the first skin, but true for the others as well, since the paints array has the
    // same size in each.
    view.paintCount = int(kSkins[0].paints.size());
    view.buildCar = [cell](GameObject& car, const jam::Car& c, int paint, int skin) {
        buildCar(car, c, paint, skin, cell);
    };
    buildMarkers(e, view);
    game.view = view.ref<JamLotView>();
}

// ------------------------------------------------------------ interface

using Call = std::function<void()>;

// Turns a component and one of its methods into a click callback. It keeps a reference, not a bare
// pointer, and looks the component up at each call, so a click after the component has gone does
// nothing.
template <class C>
Call call(C& c, void (C::*fn)()) {
    return [ref = c.template ref<C>(), fn] {
        if (auto* o = ref.get()) (o->*fn)();
    };
}

// Adds a labelled button and registers the callbacks in the order given. The list is taken by
// value so that each can be moved into the button; an empty list gives a button whose action the
// caller adds later.
GameObject& button(Engine& e, GameObject& parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 pos, glm::vec2 size, glm::vec4 colour, const std::string& text,
                   std::vector<Call> onClick) {
    GameObject& b = UiKit::pillButton(e, parent, name, anchor, pos, size, colour, text, 40);
    for (auto& fn : onClick)
        b.getComponent<platform::Button>()->onClick(std::move(fn));
    return b;
}

// Makes a full-canvas shade with a titled card in the middle and returns the shade, switched off.
// Contents belong on the card, reached through card(), while showing or hiding is done on the
// returned object so that the shade goes with it.
GameObject& panel(Engine& e, GameObject& canvas, const std::string& name, const std::string& title,
                  glm::vec4 shade = {0, 0, 0, 0.65f}) {
    GameObject& p = UiKit::fill(e, canvas, name);
    UiKit::image(p, "", shade);
    GameObject& card = UiKit::element(e, p, "card", {0.5f, 0.5f}, {0, 0}, {900, 780});
    UiKit::image(card, "rounded", {0.1f, 0.13f, 0.2f, 0.96f});
    GameObject& head = UiKit::element(e, card, "title", {0.5f, 0}, {0, 40}, {800, 110});
    UiKit::label(e, head, title, 72);
    p.setActive(false);
    return p;
}

// Valid only for an object made by panel(): the result of the search is used without a check.
GameObject& card(GameObject& panel) {
    return *panel.findChild("card");
}

void buildHud(Engine& e, GameObject& canvas, ParkingjamMnager& pm, JamGameController& game) {
    // Made before the buttons so that they lie over it. Made later, the full-canvas pad would
    // cover them.
    GameObject& pad = UiKit::fill(e, canvas, "lotTouch");
    pad.addComponent<JamTouchPad>().onRelease = [ref = game.ref<JamGameController>()](
                                                    glm::vec2 from, glm::vec2 drag) {
        if (auto* g = ref.get()) g->pointerRelease(from, drag);
    };

    // No shadow of its own: the button alone hides and shows.
    GameObject& pause = UiKit::element(e, canvas, "pauseBtn", {0, 0}, {40, 36}, {130, 130});
    UiKit::image(pause, "circle_button", UiKit::kBlue);
    pause.addComponent<platform::Button>().onClick(call(game, &JamGameController::Pause));
    UiKit::image(UiKit::element(e, pause, "icon", {0.5f, 0.5f}, {0, 0}, {64, 64}), "icon_pause",
                 glm::vec4(1), false);
    // Manager and controller share this one object, so a change made by either is seen by both.
    pm.pauseBtn = game.pauseBtn = pause.ref();

    GameObject& label = UiKit::element(e, canvas, "LevelLabel", {0.5f, 0}, {0, 40}, {520, 120});
    UiKit::image(label, "pill", UiKit::kDark);
    game.levelText =
        UiKit::label(e, label, "LEVEL 1", 64, glm::vec4(1), "levelText").ref<platform::Text>();

    game.coinsText = UiKit::infoPill(e, canvas, "coinsPill", {1, 0}, {-40, 40}, {300, 110},
                                     "icon_coin", {1, 0.8f, 0.15f, 1}, "0", "coinsText")
                         .ref<platform::Text>();

    // The play buttons in the two bottom corners, stacked upwards: the bottom
    // banner takes the middle of the bottom edge.
    struct Entry {
        const char* name;
        const char* text;
        glm::vec4 colour;
        glm::vec2 anchor;
        int row;  // from the bottom
        // Left empty for the skip button alone, which is how the loop below recognises it.
        Call run;
    };
    const glm::vec2 left{0, 1}, right{1, 1};
    const Entry entries[] = {
        {"UndoBtn", "UNDO", UiKit::kGrey, left, 0, call(game, &JamGameController::Undo)},
        {"HintBtn", "HINT", UiKit::kOrange, left, 1, call(game, &JamGameController::Hint)},
        {"RestartBtn", "RESTART", UiKit::kGrey, left, 2,
         call(game, &JamGameController::RestartLevel)},
        {"SkinsBtn", "SKINS", UiKit::kBlue, right, 1, call(game, &JamGameController::OpenSkins)},
        {"SkipButton", "SKIP", UiKit::kGreen, right, 0, {}},
    };
    // Exactly one entry must have no run callback: with none this would stay null and be
    // dereferenced after the loop, and with two the last would win.
    GameObject* skipObject = nullptr;
    for (const Entry& en : entries) {
        // Offsets point inwards from the corner. Buttons are 110 high and rows 130 apart, leaving
        // a gap of 20: rows 0, 1 and 2 are at -40, -170 and -300.
        const glm::vec2 pos{en.anchor.x == 0 ? 40.0f : -40.0f, -40.0f - 130.0f * float(en.row)};
        GameObject& b = button(e, canvas, en.name, en.anchor, pos, {280, 110}, en.colour, en.text,
                               en.run ? std::vector<Call>{en.run} : std::vector<Call>{});
        if (!en.run) skipObject = &b;
    }
    // Skipping needs the network (it is paid for with an advertisement).
    GameObject& skip = *skipObject;
    // The connection is checked at each press, not when the scene is built. The engine is captured
    // by reference and has to outlive the button.
    skip.getComponent<platform::Button>()->onClick([ref = pm.ref<ParkingjamMnager>(), &e] {
        auto* m = ref.get();
        if (!m) return;
        if (e.device().online)
            m->LevelSkipped();
        else
            m->noInternet();
    });
    pm.SkipButton = skip.ref();
}

// Builds the pause, complete and skins panels, the notice and the loading cover. Buttons that act
// on the puzzle call the controller, while both HOME buttons call the manager.
void buildPanels(Engine& e, GameObject& canvas, ParkingjamMnager& pm, JamGameController& game) {
    const glm::vec2 c{0.5f, 0.5f};
    // Paused.
    GameObject& paused = panel(e, canvas, "pausePanel", "PAUSED");
    GameObject& pc = card(paused);
    // Positions count from the card's centre, with y growing downwards. The three buttons are 150
    // apart and 120 high, so 30 stays free between them.
    button(e, pc, "ResumeBtn", c, {0, -60}, {420, 120}, UiKit::kGreen, "RESUME",
           {call(game, &JamGameController::ResumeGame)});
    button(e, pc, "RestartPause", c, {0, 90}, {420, 120}, UiKit::kOrange, "RESTART",
           {call(game, &JamGameController::RestartPause)});
    button(e, pc, "HomePauseBtn", c, {0, 240}, {420, 120}, UiKit::kGrey, "HOME",
           {call(pm, &ParkingjamMnager::Home)});
    pm.pausePanel = game.pausePanel = paused.ref();

    // Level complete.
    GameObject& done = panel(e, canvas, "CompletePanel", "LEVEL COMPLETE");
    GameObject& dc = card(done);
    for (int i = 0; i < 3; ++i) {
        // Stars stand at x -170, 0 and 170, with the middle one raised by 20. They are pushed from
        // left to right, so the index in starIcons follows that order.
        GameObject& star = UiKit::element(e, dc, UiKit::entryName("starIcons", i), c,
                                          {(i - 1) * 170.0f, -130 - (i == 1 ? 20 : 0)}, {150, 150});
        game.starIcons.push_back(
            UiKit::image(star, "icon_star", {1, 1, 1, 1}, false).ref<platform::Image>());
    }
    GameObject& earned = UiKit::element(e, dc, "earnedText", c, {0, 10}, {500, 80});
    game.earnedText = UiKit::label(e, earned, "", 56, {1, 0.85f, 0.2f, 1}).ref<platform::Text>();
    GameObject& next = UiKit::element(e, dc, "nextBtn", c, {200, 160}, {360, 130});
    button(e, next, "NextComp", c, {0, 0}, {360, 130}, UiKit::kGreen, "NEXT",
           {call(game, &JamGameController::NextComp)});
    // This is the wrapper, not the button inside it; switching it off takes the whole button away
    // while RESTART and HOME stay.
    pm.nextBtn = next.ref();
    button(e, dc, "RestartComp", c, {-200, 160}, {360, 130}, UiKit::kOrange, "RESTART",
           {call(game, &JamGameController::RestartComp)});
    button(e, dc, "HomeCompleteBtn", c, {0, 300}, {260, 90}, UiKit::kGrey, "HOME",
           {call(pm, &ParkingjamMnager::Home)});
    pm.CompletePanel = game.CompletePanel = done.ref();

    // Car skins, bought with the puzzle's coins.
    GameObject& skins = panel(e, canvas, "skinsPanel", "CAR SKINS");
    GameObject& sc = card(skins);
    // Rows are 92 apart starting at -150, so the fifth is at 218 and CLOSE fits at 320. A sixth
    // skin would land at 310, on top of CLOSE, and needs a new layout.
    for (int i = 0; i < kSkinCount; ++i) {
        // Used twice, to name the text when the button is made and to find it again below; the
        // search result isn't checked, so both must use this same string.
        const std::string label = UiKit::entryName("skinLabels", i);
        GameObject& b =
            UiKit::pillButton(e, sc, UiKit::entryName("skins", i), c, {0, -150 + i * 92.0f},
                              {640, 84}, UiKit::kBlue, kSkins[i].name, 40, label);
        b.getComponent<platform::Button>()->onClick([ref = game.ref<JamGameController>(), i] {
            if (auto* g = ref.get()) g->SkinButton(i);
        });
        game.skinLabels.push_back(
            b.findChild(label)->getComponent<platform::Text>()->ref<platform::Text>());
        // Labels and skins are pushed in the same pass, so index i means the same skin in both
        // lists, in kSkins and in the call to SkinButton.
        game.skins.push_back({kSkins[i].name, kSkins[i].price});
    }
    button(e, sc, "CloseSkinsBtn", c, {0, 320}, {300, 90}, UiKit::kGrey, "CLOSE",
           {call(game, &JamGameController::CloseSkins)});
    game.skinsPanel = skins.ref();

    // No-internet notice.
    GameObject& notice =
        UiKit::element(e, canvas, "InternetNotAvailable", {0.5f, 0}, {0, 200}, {900, 110});
    UiKit::image(notice, "pill", {0.6f, 0.1f, 0.1f, 0.92f});
    UiKit::label(e, notice, "No Internet Connection", 48);
    pm.InternetNotAvailable = notice.ref();

    // Loading: last, over everything.
    GameObject& loading = UiKit::fill(e, canvas, "LoadingPanel");
    // Fully opaque, unlike the panels' shade, and left switched on here, so it hides the
    // half-ready scene until something turns it off.
    UiKit::image(loading, "", {0.03f, 0.04f, 0.07f, 1});
    GameObject& lt = UiKit::element(e, loading, "loadingText", c, {0, 0}, {800, 120});
    UiKit::label(e, lt, "Loading...", 64);
    pm.LoadingPanel = loading.ref();
}

}  // namespace

// The list is loaded on the first call and kept in a static. On an error the message is logged and
// whatever levels came back are kept, with no second attempt in this run.
const std::vector<jam::LevelEntry>& ParkingJamScene::shippedLevels() {
    static const std::vector<jam::LevelEntry> levels = [] {
        auto load = jam::LevelFile::read(platform::AssetPath::of("parkingjam/levels.json"));
        if (!load.error.empty()) platform::Log::error(load.error);
        return load.levels;
    }();
    return levels;
}

void ParkingJamScene::build(Engine& e) {
    // The parameter is taken by value, so the shared list is copied here and stays whole when
    // buildWith moves its own copy into the controller.
    buildWith(e, shippedLevels());
    PersistentObjects::makeAll(e);  // for a puzzle opened directly
}

// Builds everything but the persistent objects, which build() adds, so a scene made through here
// directly has no music of its own.
void ParkingJamScene::buildWith(Engine& e, std::vector<jam::LevelEntry> levels) {
    GameObject& root = e.createObject("ParkingjamMnager");
    auto& pm = root.addComponent<ParkingjamMnager>();
    pm.showInterstitialAfterLevels = kShowInterstitialAfterLevels;

    GameObject& gameObject = e.createObject("JamGameController");
    auto& game = gameObject.addComponent<JamGameController>();
    game.adLevels = kAdLevels;
    game.levels = std::move(levels);
    game.manager = pm.ref<ParkingjamMnager>();
    // The way back from manager to controller, matching the manager reference set just above.
    pm.skipLevel = [ref = game.ref<JamGameController>()] {
        if (auto* g = ref.get()) g->SkipLevel();
    };

    buildWorld(e, game);
    GameObject& sounds = e.createObject("Sounds");
    // Each pair joins a name with the controller field to fill. The name serves as object name and
    // clip name alike, so a new sound needs its clip to be called the same as its object.
    for (auto [name, field] :
         {std::pair{"bumpSound", &game.bumpSound}, std::pair{"leaveSound", &game.leaveSound},
          std::pair{"completeSound", &game.completeSound}}) {
        auto& source = e.createObject(name, &sounds).addComponent<platform::AudioSource>();
        source.clip = name;
        *field = source.ref<platform::AudioSource>();
    }
    GameObject& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::UiCanvas>();
    // The play buttons come before the panels so that an open panel covers them.
    buildHud(e, canvas, pm, game);
    buildPanels(e, canvas, pm, game);
}

// Nothing is built here: the scene is made when the returned function is called, once for each
// call.
platform::SceneEntry ParkingJamScene::entry() {
    return {std::string(name), [](Engine& e) { ParkingJamScene::build(e); }};
}

}  // namespace parkline
