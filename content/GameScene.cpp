#include "content/GameScene.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/GameCatalogue.h"
#include "content/HudContent.h"
#include "content/PersistentObjects.h"
#include "content/PropKit.h"
#include "content/RaceLightsAnimation.h"
#include "content/VehicleTemplates.h"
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
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/GearButton.h"
#include "platform/vehicle/VehicleController.h"
#include "play/ConfettiShower.h"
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
using platform::UiRect;
using ObjectRef = platform::Ref<GameObject>;

constexpr int kModes = 6;  // mode indices 0 to 5 are played here
constexpr float kFloorSize = 400.0f;

// ------------------------------------------------------------ level data

// Level assets are read-only at play time: each file is read and checked
// once per run, however often the scene is loaded.
struct LoadedLevel {
    std::shared_ptr<const ScriptableLevel> level;
    std::string error;
};

const LoadedLevel& loadLevel(const std::string& asset, bool race) {
    static std::map<std::string, LoadedLevel> cache;
    auto it = cache.find(asset);
    if (it != cache.end()) return it->second;
    LoadedLevel out;
    auto result =
        LevelAssetLoader::load(platform::AssetPath::of(asset), GameCatalogue::get(), race);
    if (result)
        out.level = std::make_shared<const ScriptableLevel>(std::move(*result.level));
    else
        out.error = result.error;
    return cache.emplace(asset, std::move(out)).first->second;
}

const ModeTable* modeTable() {
    static const ModeTableLoad table = ModeTable::load(platform::AssetPath::of("modes.json"));
    return table ? &*table.table : nullptr;
}

void fillModes(Engine& e, GameplayManager& gm) {
    GameObject& spawns = e.createObject("Spawnpoints");
    const ModeTable* table = modeTable();
    if (!table) platform::Log::error("GameScene: no mode table; no level can be played");
    for (int m = 0; m < kModes; ++m) {
        GameplayManager::modes mode;
        const GameMode* src =
            table && m < static_cast<int>(table->modes.size()) ? &table->modes[size_t(m)] : nullptr;
        if (src) mode.modeName = src->modeName;
        mode.Levels.emplace_back();  // entry 0 is never played
        for (int l = 1; src && l < static_cast<int>(src->Levels.size()); ++l) {
            const ModeLevel& ml = src->Levels[size_t(l)];
            LevelData d;
            d.name = ml.name;
            const LoadedLevel& loaded = loadLevel(ml.asset, ml.race.has_value());
            d.scriptableLevel = loaded.level;
            d.loadError = loaded.error;
            d.race = ml.race;
            d.traffic = ml.traffic;
            GameObject& s = e.createObject(
                "spawnpoint " + std::to_string(m) + "-" + std::to_string(l), &spawns);
            s.setLocalPose(ml.spawnpoint);
            d.spawnpoint = s.ref();
            mode.Levels.push_back(std::move(d));
        }
        gm.Gamemodes.push_back(std::move(mode));
    }
}

// ------------------------------------------------------------------- UI

// Builds user-interface elements under a parent: anchors and size in canvas
// units of a 1920 x 1080 reference screen.
struct Ui {
    Engine& e;

    GameObject& element(const std::string& name, GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 offset = {0, 0}, bool active = true) {
        GameObject& o = e.createObject(name, &parent);
        o.addComponent<UiRect>(anchor, anchor, size);
        o.setLocalPosition({offset, 0});
        o.setActive(active);
        return o;
    }
    GameObject& panel(const std::string& name, GameObject& parent, glm::vec4 colour,
                      bool active = false) {
        GameObject& o = e.createObject(name, &parent);
        o.addComponent<UiRect>(glm::vec2(0), glm::vec2(1), glm::vec2(0));
        o.addComponent<Image>().color = colour;
        o.setActive(active);
        return o;
    }
    platform::Ref<Text> text(const std::string& name, GameObject& parent, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 offset, const std::string& initial,
                             float fontSize = 40) {
        GameObject& o = element(name, parent, anchor, size, offset);
        auto& t = o.addComponent<Text>();
        t.text = initial;
        t.fontSize = fontSize;
        return t.ref<Text>();
    }
    // Stretched over its whole parent.
    GameObject& layer(const std::string& name, GameObject& parent) {
        GameObject& o = e.createObject(name, &parent);
        o.addComponent<UiRect>(glm::vec2(0), glm::vec2(1), glm::vec2(0));
        return o;
    }
    // An element showing the sprite of its own name.
    GameObject& picture(const std::string& name, GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 offset = {0, 0}) {
        GameObject& o = element(name, parent, anchor, size, offset);
        o.addComponent<Image>().sprite = name;
        return o;
    }
    // A button drawn as the sprite of its own name.
    Button& iconButton(const std::string& name, GameObject& parent, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 offset, std::function<void()> onClick) {
        auto& b = picture(name, parent, anchor, size, offset).addComponent<Button>();
        if (onClick) b.onClick(std::move(onClick));
        return b;
    }
    // A hidden tutorial hint: a card of its own name (the picture of the
    // control it teaches) with one line of text.
    GameObject& hint(const std::string& name, GameObject& parent, glm::vec2 anchor,
                     glm::vec2 offset, const std::string& line) {
        GameObject& o = element(name, parent, anchor, {400, 110}, offset, false);
        o.addComponent<Image>().sprite = name;
        text(name + " text", o, {0.62f, 0.5f}, {280, 100}, {0, 0}, line, 32);
        return o;
    }
    Button& button(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 offset, const std::string& label, std::function<void()> onClick) {
        GameObject& o = element(name, parent, anchor, size, offset);
        auto& face = o.addComponent<Image>();
        face.sprite = "rounded";
        face.color = {0.15f, 0.15f, 0.18f, 0.85f};
        auto& b = o.addComponent<Button>();
        if (onClick) b.onClick(std::move(onClick));
        if (!label.empty()) text(name + " label", o, {0.5f, 0.5f}, size, {0, 0}, label, 36);
        return b;
    }
};

// Calls a controller operation through a weak handle: nothing once it is gone.
std::function<void()> call(GameplayManager& gm, void (GameplayManager::*fn)()) {
    return [ref = gm.ref<GameplayManager>(), fn] {
        if (auto* g = ref.get()) (g->*fn)();
    };
}

void buildHud(Ui& ui, GameObject& canvas, GameplayManager& gm) {
    const glm::vec2 topLeft{0, 0}, topRight{1, 0}, bottomLeft{0, 1}, bottomRight{1, 1};
    const glm::vec2 top{0.5f, 0};
    const glm::vec2 round{HudContent::roundButton, HudContent::roundButton};
    std::map<std::string_view, GameObject*> entry;

    // 0: pause; the pause panel opens with it.
    auto& pause = ui.iconButton("PauseButton", canvas, topRight, round, {-80, 80}, nullptr);
    pause.onClick([ref = gm.ref<GameplayManager>()] {
        if (auto* g = ref.get())
            if (auto* h = g->hud()) h->pauseGame();
    });
    entry["PauseButton"] = &pause.object();

    // 1: hits left, with the hit indicator.
    GameObject& hits = ui.element("HitsPanel", canvas, topLeft, {300, 110}, {170, 80});
    auto& plate = hits.addComponent<Image>();
    plate.sprite = "rounded";
    plate.color = {0, 0, 0, 0.55f};
    gm.HitsText = ui.text("HitsText", hits, {0.7f, 0.5f}, {120, 90}, {0, 0}, "0", 60);
    GameObject& crashAnim = ui.element("crashAnim", hits, {0.25f, 0.5f}, {90, 90}, {0, 0});
    crashAnim.addComponent<Image>().sprite = "crashIndicator";
    gm.crashAnim = crashAnim.ref();
    entry["HitsPanel"] = &hits;

    // 2: level number.
    GameObject& levelPanel = ui.element("LevelPanel", canvas, top, {360, 90}, {0, 70});
    auto& levelPlate = levelPanel.addComponent<Image>();
    levelPlate.sprite = "rounded";
    levelPlate.color = {0, 0, 0, 0.45f};
    ui.text("LevelLabel", levelPanel, {0.36f, 0.5f}, {200, 80}, {0, 0}, "LEVEL", 40);
    gm.LevelNo = ui.text("LevelNo", levelPanel, {0.75f, 0.5f}, {120, 90}, {0, 0}, "1", 56);
    entry["LevelPanel"] = &levelPanel;

    // 3: the driving layer over the whole screen (the controls layer drives
    // these; the views' buttons, the audio toggles and the pointer join it).
    GameObject& controls = ui.layer("Controls", canvas);
    GameObject& pedals = ui.element("GasBrake", controls, bottomRight, {420, 300}, {-260, -200});
    ui.picture("acceleration", pedals, {0.78f, 0.5f}, {140, 280});
    ui.picture("brake", pedals, {0.27f, 0.62f}, {180, 150});
    ui.picture("steeringWheel", controls, bottomLeft, {320, 320}, {240, -200});
    GameObject& chooser = ui.element("ControlsSelection", controls, {0.5f, 1}, {240, 90}, {0, -65});
    ui.element("ControlsBtn", chooser, {0.25f, 0.5f}, {105, 80}).addComponent<Image>();
    ui.element("ControlsWheel", chooser, {0.75f, 0.5f}, {105, 80}).addComponent<Image>();
    entry["Controls"] = &controls;

    // 4: gear selector and its D / R display.
    GameObject& gear = ui.element("GearPanel", canvas, bottomRight, {160, 260}, {-620, -200});
    auto& gearButton = ui.picture("gearBtn", gear, {0.5f, 0.5f}, {150, 250});
    gearButton.addComponent<platform::Button>();
    gm.gearBtn = gearButton.addComponent<platform::GearButton>().ref<platform::GearButton>();
    gm.gearBtn1 = ui.element("gearBtn1", gear, {0.5f, 0.5f}, {1, 1}, {0, 0}, false)
                      .addComponent<platform::GearButton>()
                      .ref<platform::GearButton>();
    for (auto [name, at, slot] : {std::tuple{"DButton", glm::vec2(0.5f, 0), &gm.DButton},
                                  std::tuple{"revButton", glm::vec2(0.5f, 1), &gm.revButton}}) {
        GameObject& mark =
            ui.element(name, gear, at, {110, 64}, {0, at.y == 0 ? 42.0f : -42.0f}, false);
        auto& glow = mark.addComponent<Image>();
        glow.sprite = "rounded";
        glow.color = {0.2f, 0.9f, 0.3f, 0.35f};
        glow.raycastTarget = false;  // the selector under it takes the press
        *slot = mark.ref();
    }
    gm.RevText = ui.text("RevText", gear, {0.5f, 1}, {60, 60}, {0, -42}, "R");
    gm.DText = ui.text("DText", gear, {0.5f, 0}, {60, 60}, {0, 42}, "D");
    entry["GearPanel"] = &gear;

    // 5: hazard lights on.
    auto& ind = ui.iconButton("IndicatorButton", canvas, topRight, round, {-220, 80},
                              call(gm, &GameplayManager::indicatorControllerON));
    entry["IndicatorButton"] = &ind.object();

    // 6: speed steps.
    GameObject& speed = ui.element("speedButtons", canvas, topLeft, {360, 100}, {200, 200});
    for (int i = 0; i < 3; ++i) {
        auto& b = ui.button("speed" + std::to_string(i), speed, {0.17f + 0.33f * i, 0.5f},
                            {110, 90}, {0, 0}, std::to_string(i + 1) + "x", nullptr);
        b.onClick([ref = gm.ref<GameplayManager>(), i] {
            if (auto* g = ref.get()) g->speedControl(i);
        });
        ui.element("speedXImage" + std::to_string(i), b.object(), {0.5f, 1}, {100, 12}, {0, -6},
                   false)
            .addComponent<Image>()
            .color = {1, 0.8f, 0.1f, 1};
    }
    entry["speedButtons"] = &speed;

    // Last: respawn on the last path point.
    auto& respawn = ui.iconButton("RespawnButton", canvas, bottomLeft, {130, 130}, {560, -320},
                                  call(gm, &GameplayManager::RespawnButton));
    entry["RespawnButton"] = &respawn.object();

    for (std::string_view name : GameScene::hudEntries)
        gm.objects.push_back(entry.at(name)->ref());

    // Tutorial hints, shown by the level rules: a picture of the control and
    // a line pointing at it.
    gm.BrakeTutBtn =
        ui.hint("BrakeTutBtn", canvas, bottomRight, {-380, -430}, "Brake to stop").ref();
    // Tapping the parking hint puts it away with the current bay's arrow.
    GameObject& parkHint = ui.hint("ParkTutBtn", canvas, top, {0, 480}, "Park inside the lines");
    parkHint.addComponent<Button>().onClick([ref = gm.ref<GameplayManager>(), h = parkHint.ref()] {
        if (auto* g = ref.get()) g->HideArrows();
        if (GameObject* o = h.get()) o->setActive(false);
    });
    gm.ParkTutBtn = parkHint.ref();
    ui.hint("DriveBtnTut", canvas, bottomRight, {-620, -400}, "Shift to D to drive forward");
    gm.Gearobject =
        ui.hint("Gearobject", canvas, bottomRight, {-620, -400}, "Tap to change gear").ref();
    gm.Steeringtut =
        ui.hint("Steeringtut", canvas, bottomLeft, {240, -440}, "Hold the wheel to drive").ref();
}

void buildPanels(Ui& ui, GameObject& canvas, GameplayManager& gm) {
    const glm::vec2 centre{0.5f, 0.5f};
    gm.Blackscreen = ui.panel("Blackscreen", canvas, {0, 0, 0, 0.35f}).ref();

    // Notice banner.
    GameObject& banner = ui.element("Checkpoint", canvas, {0.5f, 0}, {900, 100}, {0, 220}, false);
    banner.addComponent<Image>().color = {0, 0, 0, 0.6f};
    gm.Checkpoint = banner.ref();
    gm.checkpointText = ui.text("checkpointText", banner, centre, {880, 90}, {0, 0}, "", 48);

    // Level complete.
    GameObject& done = ui.panel("MissionCompletePanel", canvas, {0, 0, 0, 0.75f});
    gm.MissionCompletePanel = done.ref();
    gm.completepanel = done.ref();  // the same panel: Next hides what Complete showed
    ui.text("completeTitle", done, centre, {900, 120}, {0, -330}, "Level Completed", 72);
    // The reward and the new balance, each with its label and a coin.
    const std::tuple<const char*, const char*, float, platform::Ref<Text>*> amounts[] = {
        {"Coins", "REWARD", -200, &gm.Coins}, {"totalcoins", "TOTAL", -110, &gm.totalcoins}};
    for (auto [name, label, y, slot] : amounts) {
        ui.text(std::string(name) + "Label", done, centre, {300, 80}, {-170, y}, label, 44);
        ui.picture("coinIcon", done, centre, {64, 64}, {20, y}).getComponent<Image>()->sprite =
            "icon_coin";
        *slot = ui.text(name, done, centre, {300, 90}, {170, y}, "0", 60);
    }
    gm.NextBTN = ui.button("NextBTN", done, centre, {300, 110}, {260, 220}, "NEXT",
                           call(gm, &GameplayManager::Next))
                     .object()
                     .ref();
    ui.button("RestartBTN", done, centre, {300, 110}, {-100, 220}, "RESTART",
              call(gm, &GameplayManager::Restart));
    ui.button("HomeBTN", done, centre, {200, 110}, {-400, 220}, "HOME",
              call(gm, &GameplayManager::Home));
    gm.tut = ui.hint("tut", done, centre, {0, 360}, "Tap NEXT for the next level").ref();
    GameObject& unlocked = ui.element("Mode3Unlocked", done, centre, {800, 170}, {0, 40}, false);
    gm.Mode3Unlocked = unlocked.ref();
    auto& notice = unlocked.addComponent<Image>();
    notice.sprite = "rounded";
    notice.color = {0.1f, 0.35f, 0.12f, 0.95f};
    ui.text("Mode3UnlockedText", unlocked, centre, {520, 90}, {-120, 0}, "VIP Mode Unlocked", 48);
    ui.button("PlayVipBTN", unlocked, centre, {200, 90}, {270, 0}, "PLAY",
              call(gm, &GameplayManager::LoadMode3));
    for (int i = 0; i < 4; ++i) {
        GameObject& p = ui.element("CompleteParticle" + std::to_string(i), canvas,
                                   {0.15f + 0.23f * float(i), 0.08f}, {280, 280}, {0, 0}, false);
        p.addComponent<Image>().sprite = "confetti";
        auto& shower = p.addComponent<ConfettiShower>();
        shower.swayUnits = 30.0f + 12.0f * float(i);
        shower.spinDegrees = i % 2 ? -70.0f : 70.0f;
        gm.CompleteParticle.push_back(p.ref());
    }

    // Level failed.
    GameObject& failPanel = ui.panel("MissionFailPanel", canvas, {0.2f, 0, 0, 0.75f});
    gm.MissionFailPanel = failPanel.ref();
    ui.text("failTitle", failPanel, centre, {900, 120}, {0, -250}, "Level Failed", 72);
    auto& skip = ui.button("SkipButton", failPanel, centre, {300, 110}, {260, 150}, "SKIP",
                           call(gm, &GameplayManager::SkipLevel));
    gm.SkipButton = skip.object().ref();
    ui.button("RestartFailBTN", failPanel, centre, {300, 110}, {-100, 150}, "RESTART",
              call(gm, &GameplayManager::Restart));
    ui.button("HomeFailBTN", failPanel, centre, {200, 110}, {-400, 150}, "HOME",
              call(gm, &GameplayManager::Home));

    // Paused.
    GameObject& paused = ui.panel("PausePanel", canvas, {0, 0, 0, 0.7f});
    auto resumeGame = [ref = gm.ref<GameplayManager>()] {
        if (auto* g = ref.get())
            if (auto* h = g->hud()) h->resumeGame();
    };
    ui.text("pauseTitle", paused, centre, {700, 110}, {0, -240}, "Paused", 72);
    ui.button("ResumeBTN", paused, centre, {300, 110}, {-200, -80}, "RESUME", resumeGame);
    // Shown by the pause where they apply (hard mode open; the truck's mode).
    ui.button("LoadMode2Button", paused, centre, {360, 110}, {200, -80}, "HARD MODE",
              call(gm, &GameplayManager::LoadMode2));
    ui.button("ReleaseTruckButton", paused, centre, {360, 110}, {200, 60}, "RELEASE TRUCK",
              [release = call(gm, &GameplayManager::ReleaseTruck), resumeGame] {
                  release();
                  resumeGame();
              });
    ui.button("RestartPauseBTN", paused, centre, {300, 110}, {-200, 60}, "RESTART",
              call(gm, &GameplayManager::Restart));
    ui.button("HomePauseBTN", paused, centre, {300, 110}, {-200, 200}, "HOME",
              call(gm, &GameplayManager::Home));

    // First-time control chooser.
    GameObject& chooser = ui.panel("controlSelectionPanel", canvas, {0, 0, 0, 0.8f});
    gm.controlSelectionPanel = chooser.ref();
    ui.button("CloseControlsBTN", chooser, centre, {300, 110}, {0, 250}, "OK",
              call(gm, &GameplayManager::hidecontrolPanel));

    gm.BonusLevelPopup =
        ui.element("BonusLevelPopup", canvas, centre, {600, 300}, {0, 0}, false).ref();
    gm.fadingController =
        ui.element("fadingController", canvas, centre, {1, 1}, {0, 0}, false).ref();
    gm.tesetingGearBtn =
        ui.element("tesetingGearBtn", canvas, {1, 1}, {100, 100}, {-60, -60}).ref();

    // Loading screen: last, so it covers everything. A render of a level in a
    // frame, the text on the dark panel below it, and the progress bar.
    GameObject& loading = ui.panel("LoadingPanel", canvas, {0.06f, 0.07f, 0.09f, 1});
    gm.LoadingPanel = loading.ref();
    GameObject& frame = ui.element("loadingFrame", loading, centre, {1064, 604}, {0, -90});
    auto& border = frame.addComponent<Image>();
    border.sprite = "rounded";
    border.color = {1.0f, 0.78f, 0.2f, 1};
    GameObject& picture = ui.element("loadingimage", frame, centre, {1040, 580});
    gm.loadingimage = picture.addComponent<Image>().ref<Image>();
    gm.loadingScenes = {"loading0", "loading1", "loading2", "loading3"};
    ui.text("loadingText", loading, centre, {600, 80}, {0, 270}, "Loading...", 52);
    GameObject& track = ui.element("loadingTrack", loading, centre, {800, 22}, {0, 340});
    auto& trackLook = track.addComponent<Image>();
    trackLook.sprite = "bar";
    trackLook.color = {1, 1, 1, 0.18f};
    GameObject& bar = ui.e.createObject("LoadingBar", &track);
    bar.addComponent<UiRect>(glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(800, 0),
                             glm::vec2(0, 0.5f));
    auto& fill = bar.addComponent<Image>();
    fill.sprite = "bar";
    fill.color = {1.0f, 0.78f, 0.2f, 1};
    bar.addComponent<LoadingBar>().seconds = GameplayManager::kLoadingPanelDelay;

    for (const ObjectRef& o : {gm.Checkpoint, gm.MissionCompletePanel, gm.MissionFailPanel,
                               paused.ref(), gm.controlSelectionPanel, gm.tut})
        gm.shutDownAtStart.push_back(o);
}

// The race start lights: four lamps, hidden until a race's fly-in ends.
void buildRaceLights(Ui& ui, GameObject& canvas, GameplayManager& gm) {
    GameObject& lights = ui.element("RaceLights", canvas, {0.5f, 0}, {440, 120}, {0, 340}, false);
    lights.addComponent<Image>().color = {0, 0, 0, 0.65f};
    auto& anim = lights.addComponent<platform::AnimController>();
    auto& control = lights.addComponent<startinglightscontrol>();
    control.red = "red";
    control.green = "green";
    control.gm = gm.ref<GameplayManager>();
    for (int i = 0; i < 4; ++i) {
        GameObject& lamp =
            ui.element("lights" + std::to_string(i), lights, {0.125f + 0.25f * i, 0.5f}, {96, 96});
        auto& picture = lamp.addComponent<Image>();
        picture.sprite = "lamp_off";
        control.lights.push_back(picture.ref<Image>());
    }
    GameObject& sounds = ui.e.createObject("RaceSounds", &lights);
    for (auto [name, field] : {std::pair{"signalSound", &control.signalSound},
                               std::pair{"signalSound2", &control.signalSound2}}) {
        auto& a = ui.e.createObject(name, &sounds).addComponent<platform::AudioSource>();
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

void buildWorld(Engine& e, GameplayManager& gm) {
    GameObject& floor = e.createObject("Floor");
    floor.setTag("ignore");  // the ground is never a hit
    PropKit::solid(floor, {0, -0.5f, 0}, {kFloorSize, 1, kFloorSize});
    GameObject& look =
        PropKit::boxPart(floor, "floorRenderer", {0, -0.05f, 0}, {kFloorSize, 0.1f, kFloorSize},
                         "asphalt", {0.22f, 0.22f, 0.24f, 1});
    gm.floorRenderer.push_back(look.getComponent<platform::MeshView>()->ref());
    // The flat ground of the lowest quality: one unlit plane in the floor's colour.
    GameObject& flat =
        PropKit::part(floor, "SpriteFloor", {0, 0.001f, 0}, "sprite floor",
                      [] { return platform::MeshBuilder::plane(kFloorSize, kFloorSize); },
                      "sprite floor", {0.26f, 0.26f, 0.28f, 1});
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
constexpr float kStepDrag[3] = {0.10f, 0.05f, 0.02f};

// What every drivable vehicle gets on top of its model: the player script,
// its anchors and its speed steps.
void fitPlayer(GameObject& root) {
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
        for (size_t i = 0; i < 3; ++i) {
            ps.drag[i] = kStepDrag[i];
            ps.maxSpeed[i] = static_cast<int>(c->maxSpeed * kStepShare[i]);
            ps.engineTorque[i] = static_cast<int>(c->engineTorque * kStepShare[i]);
            ps.minEngineRPM[i] = static_cast<int>(c->minEngineRPM);
            ps.maxEngineRPM[i] = static_cast<int>(c->maxEngineRPM);
        }
    HudContent::fitVehicle(root);
}

void fillVehicles(GameplayManager& gm) {
    gm.Vehicles = VehicleTemplates::vehicles(fitPlayer);
    gm.SecondmodeTruck = VehicleTemplates::SecondmodeTruck(fitPlayer);
    gm.frictionPhysicsMaterials = {platform::PhysicsMaterial::make("tyres slow", 0.8f),
                                   platform::PhysicsMaterial::make("tyres", 0.6f),
                                   platform::PhysicsMaterial::make("tyres fast", 0.45f)};
    // The crash mark over a hit prop: the hit picture, always facing the camera.
    gm.AiVehicles = {VehicleTemplates::opponent()};
    gm.race().trafficTemplates = VehicleTemplates::traffic();
    gm.CrashIcon = {"CrashIcon", [](GameObject& root) {
                        root.addComponent<lookatcamera>();
                        GameObject& face = PropKit::anchor(root, "icon");
                        face.setLocalRotation(platform::eulerDegrees(90, 0, 0));
                        auto& mark = face.addComponent<platform::SpriteView>();
                        mark.sprite = "crashIndicator";
                        mark.size = {0.8f, 0.8f};
                        mark.color = {1, 0.25f, 0.1f, 1};
                        mark.lit = false;
                    }};
}

}  // namespace

void GameScene::build(Engine& e) {
    platform::PhysicsWorld::of(e);  // the scene drives with real physics
    GameObject& root = e.createObject("GameplayManager");
    auto& gm = root.addComponent<GameplayManager>();
    gm.catalogue = &GameCatalogue::get();

    GameObject& level = e.createObject("runningLevel");
    auto& running = level.addComponent<LevelScript>();
    running.gm = gm.ref<GameplayManager>();
    gm.runningLevel = running.ref<LevelScript>();

    buildWorld(e, gm);
    fillModes(e, gm);
    fillVehicles(gm);

    GameObject& canvasObject = e.createObject("Canvas");
    canvasObject.addComponent<platform::UiCanvas>();
    Ui ui{e};
    buildHud(ui, canvasObject, gm);
    buildPanels(ui, canvasObject, gm);
    buildRaceLights(ui, canvasObject, gm);
    buildSounds(e, gm);
    HudContent::dressScene(e, gm);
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
