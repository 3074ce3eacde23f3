/*
 * Assembles the gameplay scene in code: objects are created one by one and references to them are
 * stored in the GameplayManager, which is made first so that the builders can write to it. Level
 * files pass through a cache that outlives the scene, and a file that fails leaves its error text
 * in the level list instead of stopping the build. World, modes and vehicles come before the
 * interface; the HUD comes before the panels, because the pause panel and the chooser work on the
 * same HudControls. Button clicks go straight to methods of the GameplayManager or HudControls.
 */
#include "content/GameScene.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "content/GameCatalogue.h"
#include "content/HudContent.h"
#include "content/PersistentObjects.h"
#include "content/PropKit.h"
#include "content/RaceLightsAnimation.h"
#include "content/VehicleTemplates.h"
#include "menu/vehicledata.h"
#include "platform/anim/AnimController.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/AssetPath.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiKit.h"
#include "platform/vehicle/VehicleController.h"
#include "play/ConfettiShower.h"
#include "play/GameplayCameras.h"
#include "play/GameplayManager.h"
#include "play/HudControls.h"
#include "play/LevelScript.h"
#include "play/LoadingBar.h"
#include "play/PlayerScript.h"
#include "world/LevelAssetLoader.h"
#include "world/ModeTable.h"
#include "world/lookatcamera.h"
#include "world/startinglightscontrol.h"

namespace parkline {

namespace {

using platform::Button;
using platform::Engine;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::UiGrid;
using platform::UiPlace;
using K = platform::UiKit;
using ObjectRef = platform::Ref<GameObject>;

constexpr int kModes = 6;  // mode indices 0 to 5 are played here
constexpr float kFloorSize = 400.0f;

// Panels: text sizes and buttons, canvas units.
constexpr float kTitleText = 72;   // a panel's heading
constexpr float kNoticeText = 48;  // the notice banner, the VIP notice
constexpr float kAmountText = 60;  // reward and total
constexpr float kLabelText = 44;   // their labels
constexpr glm::vec2 kPanelButton{300, 110};
constexpr glm::vec2 kWideButton{360, 110};  // the pause panel's extras
constexpr float kRowGap = 60;               // between a result row's buttons
// The pause column's rows, and the extras' column beside it.
constexpr float kPauseRows[] = {-80, 60, 200};
// The extras are 360 wide, so at 390 their left edge is at 210; the main column, 300 wide, ends at
// 150, which leaves a gap of 60.
constexpr float kPauseExtras = 390;
// Completion confetti: showers in a row, each swaying a little more.
constexpr int kShowers = 4;
constexpr float kShowerSway = 30.0f, kShowerSwayStep = 12.0f, kShowerSpin = 70.0f;
// The loading screen's level picture, its frame border and the bar.
constexpr glm::vec2 kLoadingPicture{1040, 580};
constexpr float kLoadingBorder = 12;
constexpr glm::vec2 kLoadingBar{800, 22};
// Race start lamps.
constexpr int kLamps = 4;

// ------------------------------------------------------------ level data

// Level assets are read-only at play time: each file is read and checked
// once per run, however often the scene is loaded.
struct LoadedLevel {
    std::shared_ptr<const ScriptableLevel> level;
    std::string error;
};

// Returns a reference into the cache. It stays good for the rest of the run, because a std::map
// does not move its entries when others are added and nothing here erases any. The key is the
// asset name alone, so one asset has to be asked for with the same race flag each time. There is
// no lock, so calls must come from one thread.
const LoadedLevel& loadLevel(const std::string& asset, bool race) {
    static std::map<std::string, LoadedLevel> cache;
    auto it = cache.find(asset);
    if (it != cache.end()) return it->second;
    LoadedLevel out;
    auto result =
        LevelAssetLoader::load(platform::AssetPath::of(asset), GameCatalogue::get(), race);
    // One of the two fields gets filled: the level on success, the error text on failure. A
    // failure is cached too, so a bad file is not read again on the next scene load.
    if (result)
        out.level = std::make_shared<const ScriptableLevel>(std::move(*result.level));
    else
        out.error = result.error;
    return cache.emplace(asset, std::move(out)).first->second;
}

// Appends kModes entries to Gamemodes whatever the table holds, so that a mode's position in the
// list is its number. With no table the six modes have no playable level, and the error goes to
// the log.
void fillModes(Engine& e, GameplayManager& gm) {
    GameObject& spawns = e.createObject("Spawnpoints");
    const ModeTable* table = ModeTable::shipped();
    if (!table) platform::Log::error("GameScene: no mode table; no level can be played");
    for (int m = 0; m < kModes; ++m) {
        GameplayManager::modes mode;
        // Null when there is no table or it has fewer modes than m + 1; the mode then has no name
        // set here and only the placeholder level.
        const GameMode* src =
            table && m < static_cast<int>(table->modes.size()) ? &table->modes[size_t(m)] : nullptr;
        if (src) mode.modeName = src->modeName;
        mode.Levels.emplace_back();  // entry 0 is never played
        // Starts at 1 so that a level has the same index here as in the table: after the
        // placeholder, the level pushed for l = 1 lands at Levels[1].
        for (int l = 1; src && l < static_cast<int>(src->Levels.size()); ++l) {
            const ModeLevel& ml = src->Levels[size_t(l)];
            LevelData d;
            d.name = ml.name;
            const LoadedLevel& loaded = loadLevel(ml.asset, ml.race.has_value());
            d.scriptableLevel = loaded.level;
            d.loadError = loaded.error;
            d.race = ml.race;
            d.traffic = ml.traffic;
            d.route = ml.route;
            GameObject& s = e.createObject(
                "spawnpoint " + std::to_string(m) + "-" + std::to_string(l), &spawns);
            // The pose is relative to the Spawnpoints parent, which keeps the pose it was created
            // with. Mode 2, level 5 gives an object named "spawnpoint 2-5".
            s.setLocalPose(ml.spawnpoint);
            d.spawnpoint = s.ref();
            mode.Levels.push_back(std::move(d));
        }
        gm.Gamemodes.push_back(std::move(mode));
    }
}

// ------------------------------------------------------------------- UI

// A text button of the panels.
Button& button(Engine& e, GameObject& parent, const std::string& name, glm::vec2 offset,
               glm::vec2 size, const std::string& label, std::function<void()> onClick) {
    return K::captionButton(e, parent, name, UiPlace::centred(UiPlace::kCentre, offset, size),
                            HudContent::buttonFace, label, HudContent::buttonText,
                            std::move(onClick));
}

Text& words(Engine& e, GameObject& parent, const std::string& name, glm::vec2 offset,
            glm::vec2 size, const std::string& initial, float fontSize) {
    return K::words(e, parent, name, UiPlace::centred(UiPlace::kCentre, offset, size), initial,
                    fontSize);
}

// A result panel's buttons, left to right: one row of equal buttons with
// equal gaps, centred. Gives the last one (the way on) back.
struct RowEntry {
    const char* name;
    const char* label;
    std::function<void()> onClick;
};

// Needs at least one entry, since the size minus one is unsigned and would wrap for an empty row.
// The order of the entries matters to callers: they keep the returned reference as their NextBTN
// or SkipButton.
ObjectRef resultRow(Engine& e, GameObject& panel, float y, std::initializer_list<RowEntry> row) {
    constexpr float kStep = kPanelButton.x + kRowGap;
    // With three buttons the step is 300 + 60 = 360 and the first centre is -360 * 2 / 2 = -360,
    // so the centres are -360, 0 and 360.
    const float first = -kStep * float(row.size() - 1) / 2;
    const auto places =
        UiGrid::row(UiPlace::centred(UiPlace::kCentre, {first, y}, kPanelButton), {{}, {kStep, 0}});
    ObjectRef last;
    int i = 0;
    for (const RowEntry& b : row)
        last = K::captionButton(e, panel, b.name, places.at(i++), HudContent::buttonFace, b.label,
                                HudContent::buttonText, b.onClick)
                   .object()
                   .ref();
    return last;
}

void buildComplete(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& done = K::panel(e, canvas, "MissionCompletePanel", {"", {0, 0, 0, 0.75f}});
    gm.MissionCompletePanel = done.ref();
    gm.completepanel = done.ref();  // the same panel: Next hides what Complete showed
    words(e, done, "completeTitle", {0, -330}, {900, 120}, "Level Completed", kTitleText);
    // The reward and the new balance, each with its label and a coin.
    const std::tuple<const char*, const char*, float, platform::Ref<Text>*> amounts[] = {
        {"Coins", "REWARD", -200, &gm.Coins}, {"totalcoins", "TOTAL", -110, &gm.totalcoins}};
    // slot points at the manager's own Ref<Text> field, so one loop can lay out both rows and fill
    // two different fields. In each row the label is centred at -170, the coin at 20 and the
    // amount at 170.
    for (auto [name, label, y, slot] : amounts) {
        words(e, done, std::string(name) + "Label", {-170, y}, {300, 80}, label, kLabelText);
        K::picture(e, done, "coinIcon", UiPlace::centred(UiPlace::kCentre, {20, y}, {64, 64}),
                   {"icon_coin"});
        *slot = words(e, done, name, {170, y}, {300, 90}, "0", kAmountText).ref<Text>();
    }
    gm.NextBTN = resultRow(e, done, 220,
                           {{"HomeBTN", "HOME", K::call(gm, &GameplayManager::Home)},
                            {"RestartBTN", "RESTART", K::call(gm, &GameplayManager::Restart)},
                            {"NextBTN", "NEXT", K::call(gm, &GameplayManager::Next)}});
    gm.tut =
        HudContent::hint(e, done, "tut", UiPlace::kCentre, {0, 360}, "Tap NEXT for the next level")
            .ref();
    // The notice is 170 high around y = 40, from -45 to 125. That fits between the total, which
    // ends at -110 + 45 = -65, and the button row, which starts at 220 - 55 = 165.
    GameObject& unlocked = K::picture(e, done, "Mode3Unlocked",
                                      UiPlace::centred(UiPlace::kCentre, {0, 40}, {800, 170}),
                                      {"rounded", {0.1f, 0.35f, 0.12f, 0.95f}})
                               .object();
    unlocked.setActive(false);
    gm.Mode3Unlocked = unlocked.ref();
    words(e, unlocked, "Mode3UnlockedText", {-120, 0}, {520, 90}, "VIP Mode Unlocked", kNoticeText);
    button(e, unlocked, "PlayVipBTN", {270, 0}, {200, 90}, "PLAY",
           K::call(gm, &GameplayManager::LoadMode3));
    // Here the anchor moves, so the showers spread with the canvas width: 0.15, 0.38, 0.61 and
    // 0.84 of it.
    const auto showers =
        UiGrid::row(UiPlace::centred({0.15f, 0.08f}, {0, 0}, {280, 280}), {{0.23f, 0}, {}});
    K::list("CompleteParticle", showers, kShowers,
            [&](const std::string& name, const UiPlace& place, int i) -> GameObject& {
                // The parent is the canvas and not the completion panel, so showing the panel does
                // not by itself show the confetti; each picture has its own active flag and is
                // reached through CompleteParticle.
                GameObject& p = K::picture(e, canvas, name, place, {"confetti"}).object();
                p.setActive(false);
                auto& shower = p.addComponent<ConfettiShower>();
                // The sway grows by 12 a step, 30, 42, 54 and 66, and the spin below changes sign
                // between neighbours, so no two showers next to each other move alike.
                shower.swayUnits = kShowerSway + kShowerSwayStep * float(i);
                shower.spinDegrees = i % 2 ? -kShowerSpin : kShowerSpin;
                gm.CompleteParticle.push_back(p.ref());
                return p;
            });
}

void buildFailed(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& failPanel = K::panel(e, canvas, "MissionFailPanel", {"", {0.2f, 0, 0, 0.75f}});
    gm.MissionFailPanel = failPanel.ref();
    words(e, failPanel, "failTitle", {0, -250}, {900, 120}, "Level Failed", kTitleText);
    gm.SkipButton =
        resultRow(e, failPanel, 150,
                  {{"HomeFailBTN", "HOME", K::call(gm, &GameplayManager::Home)},
                   {"RestartFailBTN", "RESTART", K::call(gm, &GameplayManager::Restart)},
                   {"SkipButton", "SKIP", K::call(gm, &GameplayManager::SkipLevel)}});
}

// Returns the panel because the reference is stored in HudControls, while buildPanels still needs
// it for the manager's list of objects to switch off at the start.
GameObject& buildPaused(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    GameObject& paused = K::panel(e, canvas, "PausePanel", {"", {0, 0, 0, 0.7f}});
    hud.PausePanel = paused.ref();
    const auto resumeGame = K::call(hud, &HudControls::resumeGame);
    words(e, paused, "pauseTitle", {0, -240}, {700, 110}, "Paused", kTitleText);
    // The column every pause shows stands in the middle; the extras, shown
    // only where they apply (hard mode open; the truck's mode), beside it.
    button(e, paused, "ResumeBTN", {0, kPauseRows[0]}, kPanelButton, "RESUME", resumeGame);
    hud.LoadMode2Button = button(e, paused, "LoadMode2Button", {kPauseExtras, kPauseRows[0]},
                                 kWideButton, "HARD MODE", K::call(gm, &GameplayManager::LoadMode2))
                              .object()
                              .ref();
    auto& release =
        button(e, paused, "ReleaseTruckButton", {kPauseExtras, kPauseRows[1]}, kWideButton,
               "RELEASE TRUCK", K::call(gm, &GameplayManager::ReleaseTruck));
    release.onClick(resumeGame);
    hud.ReleaseTruckButton = release.object().ref();
    button(e, paused, "RestartPauseBTN", {0, kPauseRows[1]}, kPanelButton, "RESTART",
           K::call(gm, &GameplayManager::Restart));
    button(e, paused, "HomePauseBTN", {0, kPauseRows[2]}, kPanelButton, "HOME",
           K::call(gm, &GameplayManager::Home));
    return paused;
}

// The first-time control chooser: the HUD chooser's two choices, large.
void buildChooser(Engine& e, GameObject& canvas, GameplayManager& gm, const HudControls& hud) {
    GameObject& chooser = K::panel(e, canvas, "controlSelectionPanel", {"", {0, 0, 0, 0.8f}});
    gm.controlSelectionPanel = chooser.ref();
    button(e, chooser, "CloseControlsBTN", {0, 250}, kPanelButton, "OK",
           K::call(gm, &GameplayManager::hidecontrolPanel));
    // The position in this list is the number passed to SetControls, 0 for the buttons and 1 for
    // the wheel, so the order must not change on its own. The picture names are copied from hud,
    // so later changes to them do not reach the chooser.
    const std::pair<const char*, std::string> choices[] = {{"chooseButtons", hud.BtnControls},
                                                           {"chooseWheel", hud.SteeringControls}};
    const auto row =
        UiGrid::row(UiPlace::centred({0.35f, 0.45f}, {0, 0}, {360, 260}), {{0.3f, 0}, {}});
    for (int c = 0; c < std::ssize(choices); ++c)
        K::button(e, chooser, choices[c].first, row.at(c), {choices[c].second},
                  K::call(gm, &GameplayManager::SetControls, c));
}

// Loading screen: last, so it covers everything. A render of a level in a
// frame, the text on the dark panel below it, and the progress bar.
void buildLoading(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& loading = K::panel(e, canvas, "LoadingPanel", {"", {0.06f, 0.07f, 0.09f, 1}});
    gm.LoadingPanel = loading.ref();
    GameObject& frame = K::picture(e, loading, "loadingFrame",
                                   UiPlace::centred(UiPlace::kCentre, {0, -90},
                                                    kLoadingPicture + 2 * kLoadingBorder),
                                   {"rounded", HudContent::accent})
                            .object();
    gm.loadingimage = K::picture(e, frame, "loadingimage",
                                 UiPlace::centred(UiPlace::kCentre, {0, 0}, kLoadingPicture), {})
                          .ref<Image>();
    gm.loadingScenes = {"loading0", "loading1", "loading2", "loading3"};
    words(e, loading, "loadingText", {0, 270}, {600, 80}, "Loading...", 52);
    GameObject& track = K::picture(e, loading, "loadingTrack",
                                   UiPlace::centred(UiPlace::kCentre, {0, 340}, kLoadingBar),
                                   {"bar", {1, 1, 1, 0.18f}})
                            .object();
    // Pinned to the track's left edge at its full height, with the pivot on that edge, so a change
    // in width starts from the left.
    GameObject& bar = K::picture(e, track, "LoadingBar",
                                 UiPlace::between({0, 0}, {0, 1}, {kLoadingBar.x, 0}, {0, 0.5f}),
                                 {"bar", HudContent::accent})
                          .object();
    // Takes its time from the manager's own delay constant, so the bar and the delay cannot drift
    // apart when that constant changes.
    bar.addComponent<LoadingBar>().seconds = GameplayManager::kLoadingPanelDelay;
}

void buildPanels(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    gm.Blackscreen = K::panel(e, canvas, "Blackscreen", {"", {0, 0, 0, 0.35f}}).ref();

    // Notice banner.
    GameObject& banner =
        K::picture(e, canvas, "Checkpoint", UiPlace::centred({0.5f, 0}, {0, 220}, {900, 100}),
                   {"", {0, 0, 0, 0.6f}})
            .object();
    banner.setActive(false);
    gm.Checkpoint = banner.ref();
    gm.checkpointText =
        words(e, banner, "checkpointText", {0, 0}, {880, 90}, "", kNoticeText).ref<Text>();

    buildComplete(e, canvas, gm);
    buildFailed(e, canvas, gm);
    GameObject& paused = buildPaused(e, canvas, gm, hud);
    buildChooser(e, canvas, gm, hud);

    auto hidden = [&](const std::string& name, const UiPlace& place) {
        GameObject& o = K::element(e, canvas, name, place);
        o.setActive(false);
        return o.ref();
    };
    gm.BonusLevelPopup =
        hidden("BonusLevelPopup", UiPlace::centred(UiPlace::kCentre, {0, 0}, {600, 300}));
    gm.fadingController =
        hidden("fadingController", UiPlace::centred(UiPlace::kCentre, {0, 0}, {1, 1}));
    gm.tesetingGearBtn =
        K::element(e, canvas, "tesetingGearBtn", UiPlace::centred({1, 1}, {-60, -60}, {100, 100}))
            .ref();

    buildLoading(e, canvas, gm);

    // Runs after the builders above because the references are copied here; taken earlier, they
    // would still be empty. The tut hint is listed although it is a child of the completion panel,
    // since its own active flag is separate from its parent's.
    for (const ObjectRef& o : {gm.Checkpoint, gm.MissionCompletePanel, gm.MissionFailPanel,
                               paused.ref(), gm.controlSelectionPanel, gm.tut})
        gm.shutDownAtStart.push_back(o);
}

// The race start lights: four lamps, hidden until a race's fly-in ends.
void buildRaceLights(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& lights =
        K::picture(e, canvas, "RaceLights", UiPlace::centred({0.5f, 0}, {0, 340}, {440, 120}),
                   {"", {0, 0, 0, 0.65f}})
            .object();
    lights.setActive(false);
    auto& anim = lights.addComponent<platform::AnimController>();
    auto& control = lights.addComponent<startinglightscontrol>();
    control.red = "red";
    control.green = "green";
    control.gm = gm.ref<GameplayManager>();
    // Four lamps give a share of 0.25 and centres at 0.125, 0.375, 0.625 and 0.875. On the
    // 440-wide row they stand 110 apart, which leaves 14 between lamps of 96.
    constexpr float kLampShare = 1.0f / kLamps;  // of the row's width
    const auto lamps = UiGrid::row(UiPlace::centred({kLampShare / 2, 0.5f}, {0, 0}, {96, 96}),
                                   {{kLampShare, 0}, {}});
    for (Image* lamp : K::list("lights", lamps, kLamps,
                               [&](const std::string&name, const UiPlace&place, int) -> Image& {
                                   return K::picture(e, lights, name, place, {"lamp_off"});
                               }))
        control.lights.push_back(lamp->ref<Image>());
    GameObject& sounds = e.createObject("RaceSounds", &lights);
    // Pairs each object name with the address of the field it fills. The name is also the clip, so
    // renaming one of them changes which clip is asked for.
    for (auto [name, field] : {std::pair{"signalSound", &control.signalSound},
                               std::pair{"signalSound2", &control.signalSound2}}) {
        auto& a = e.createObject(name, &sounds).addComponent<platform::AudioSource>();
        a.clip = name;
        *field = a.ref<platform::AudioSource>();
        gm.sounds.push_back(*field);
    }
    auto& show = lights.addComponent<RaceLightsAnimation>();
    show.anim = anim.ref<platform::AnimController>();
    show.lights = control.ref<startinglightscontrol>();
    gm.RaceLights = lights.ref();
}

void buildSounds(Engine& e, GameplayManager& gm) {
    GameObject& root = e.createObject("Sounds");
    // Creates a source whose object and clip share one name, adds it to the manager's list and
    // returns the reference for its own field. A misspelt name still compiles, so keep it equal to
    // the clip's.
    auto sound = [&](const std::string& name) {
        auto& a = e.createObject(name, &root).addComponent<platform::AudioSource>();
        a.clip = name;
        gm.sounds.push_back(a.ref<platform::AudioSource>());
        return a.ref<platform::AudioSource>();
    };
    gm.startingSound = sound("startingSound");
    gm.complete = sound("complete");
    gm.fail = sound("fail");
    gm.parked = sound("parked");
    gm.coinAudio = sound("coinAudio");
    gm.Crash = sound("Crash");
}

// The ground, and its flat stand-in a shade lighter (no lighting darkens it).
constexpr glm::vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1};
constexpr glm::vec4 kFlatAsphalt{0.26f, 0.26f, 0.28f, 1};

void buildWorld(Engine& e, GameplayManager& gm) {
    GameObject& floor = e.createObject("Floor");
    floor.setTag("ignore");  // the ground is never a hit
    // A box 1 thick centred at -0.5 has its top at y = 0; the visible box made next, 0.1 thick at
    // -0.05, ends at the same height.
    PropKit::solid(floor, {0, -0.5f, 0}, {kFloorSize, 1, kFloorSize});
    GameObject& look = PropKit::boxPart(floor, "floorRenderer", {0, -0.05f, 0},
                                        {kFloorSize, 0.1f, kFloorSize}, "asphalt", kAsphalt);
    // Just the visible part goes into floorRenderer, so it can be switched without touching the
    // collider, which belongs to the floor object itself.
    gm.floorRenderer.push_back(look.getComponent<platform::MeshView>()->ref());
    // The flat ground of the lowest quality: one unlit plane in the floor's colour.
    GameObject& flat = PropKit::part(
        floor, "SpriteFloor", {0, 0.001f, 0}, "sprite floor",
        [] { return platform::MeshBuilder::plane(kFloorSize, kFloorSize); }, "sprite floor",
        kFlatAsphalt);
    // Raised by 0.001, the plane does not share a surface with the box top, which would flicker if
    // both were drawn. It starts inactive, so the lit floor is the default.
    flat.getComponent<platform::MeshView>()->material->unlit = true;
    flat.setActive(false);
    gm.SpriteFloor = flat.ref();

    GameObject& camera = e.createObject("camscript");  // the main camera
    camera.setTag("MainCamera");
    camera.addComponent<platform::CameraView>();
    gm.camscript = camera.addComponent<platform::FollowCamera>().ref<platform::FollowCamera>();
}

// Speed steps 0, 1, 2 as shares of the car's own top speed and torque.
constexpr float kStepShare[3] = {0.6f, 1.0f, 1.4f};
// Read with the same index as kStepShare, so the two arrays need the same length. Drag falls while
// the share of speed rises.
constexpr float kStepDrag[3] = {0.10f, 0.05f, 0.02f};
// The tyres' grip at each speed step: less as the car gets faster.
constexpr std::pair<const char*, float> kTyres[3] = {
    {"tyres slow", 0.8f}, {"tyres", 0.6f}, {"tyres fast", 0.45f}};

// What every drivable vehicle gets on top of its model: the player script,
// its anchors and its speed steps.
void fitPlayer(GameObject& root) {
    // Works on a finished model: the anchors and components are looked up on the vehicle, so they
    // have to exist before this runs. fillVehicles passes it to VehicleTemplates for the player's
    // vehicles and the truck; opponents and traffic are made without it.
    auto& ps = root.addComponent<PlayerScript>();
    auto anchor = [&](const char* name) {
        GameObject* o = root.findChild(name);
        return o ? o->ref() : ObjectRef{};
    };
    ps.camTarget = anchor(VehicleTemplates::camTarget);
    ps.ForwardCameraPosition = anchor(VehicleTemplates::forwardCamera);
    ps.BackCameraPosition = anchor(VehicleTemplates::backCamera);
    ps.hoodCamTarget = anchor(VehicleTemplates::hoodCamera);
    if (auto* chassis = root.getComponent<platform::BoxCollider>())
        ps.FrictionCollider = chassis->ref<platform::Collider>();
    if (auto* c = root.getComponent<platform::VehicleController>())
        for (size_t i = 0; i < std::size(kStepShare); ++i) {
            ps.drag[i] = kStepDrag[i];
            // The cast cuts off the fraction: a top speed of 101 gives 60, 101 and 141 for the
            // shares 0.6, 1.0 and 1.4.
            ps.maxSpeed[i] = static_cast<int>(c->maxSpeed * kStepShare[i]);
            ps.engineTorque[i] = static_cast<int>(c->engineTorque * kStepShare[i]);
            ps.minEngineRPM[i] = static_cast<int>(c->minEngineRPM);
            ps.maxEngineRPM[i] = static_cast<int>(c->maxEngineRPM);
        }
    // The lambda holds a reference and not a pointer and looks it up on each call, so a preset
    // chosen after the vehicledata is gone does nothing.
    if (auto* d = root.getComponent<vehicledata>())
        ps.applyCamber = [looks = d->ref<vehicledata>()](int preset) {
            if (auto* v = looks.get()) v->setCamberSettings(preset);
        };
    HudContent::fitVehicle(root);
}

// The crash mark over a hit prop: metres across, and its red.
constexpr float kCrashMarkSize = 0.8f;
constexpr glm::vec4 kCrashMarkColour{1, 0.25f, 0.1f, 1};

void fillVehicles(GameplayManager& gm) {
    gm.Vehicles = VehicleTemplates::vehicles(fitPlayer);
    gm.SecondmodeTruck = VehicleTemplates::SecondmodeTruck(fitPlayer);
    // The position in this list follows kTyres, slow to fast, so it lines up with the speed steps.
    for (const auto& [name, grip] : kTyres)
        gm.frictionPhysicsMaterials.push_back(platform::PhysicsMaterial::make(name, grip));
    // The crash mark over a hit prop: the hit picture, always facing the camera.
    gm.AiVehicles = {VehicleTemplates::opponent()};
    gm.race().trafficTemplates = VehicleTemplates::traffic();
    // The picture is on a child so that its fixed turn of 90 degrees is kept apart from the root,
    // where lookatcamera works. The mark is unlit, so its red stays the same in any light.
    gm.CrashIcon = {"CrashIcon", [](GameObject& root) {
                        root.addComponent<lookatcamera>();
                        GameObject& face = PropKit::anchor(root, "icon");
                        face.setLocalRotation(platform::eulerDegrees(90, 0, 0));
                        auto& mark = face.addComponent<platform::SpriteView>();
                        mark.sprite = "crashIndicator";
                        mark.size = glm::vec2(kCrashMarkSize);
                        mark.color = kCrashMarkColour;
                        mark.lit = false;
                    }};
}

}  // namespace

void GameScene::build(Engine& e) {
    platform::PhysicsWorld::of(e);  // the scene drives with real physics
    GameObject& root = e.createObject("GameplayManager");
    auto& gm = root.addComponent<GameplayManager>();
    // The same catalogue that loadLevel checks the levels against. It is a function static, so the
    // pointer outlives the scene.
    gm.catalogue = &GameCatalogue::get();

    GameObject& level = e.createObject("runningLevel");
    auto& running = level.addComponent<LevelScript>();
    running.gm = gm.ref<GameplayManager>();
    gm.runningLevel = running.ref<LevelScript>();

    buildWorld(e, gm);
    fillModes(e, gm);
    fillVehicles(gm);

    auto& hud = root.addComponent<HudControls>();
    hud.gm = gm.ref<GameplayManager>();
    auto& views = root.addComponent<GameplayCameras>();
    views.gm = gm.ref<GameplayManager>();
    GameObject& canvas = K::canvas(e, "Canvas");
    // buildHud gives back the controls object that buildViews needs further down, so the two calls
    // cannot change places.
    GameObject& controls = HudContent::buildHud(e, canvas, gm, hud);
    buildPanels(e, canvas, gm, hud);
    buildRaceLights(e, canvas, gm);
    buildSounds(e, gm);
    HudContent::buildViews(e, canvas, controls, gm, views);
    // Its own copies for a level opened directly; they give way to the first.
    PersistentObjects::makeAll(e);
}

platform::SceneEntry GameScene::entry() {
    return {std::string(name), buildGameScene};
}

void buildGameScene(Engine& engine) {
    GameScene::build(engine);
}

}  // namespace parkline
