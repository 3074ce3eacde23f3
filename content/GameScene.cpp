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

void fillModes(Engine& e, GameplayManager& gm) {
    GameObject& spawns = e.createObject("Spawnpoints");
    const ModeTable* table = ModeTable::shipped();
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

// A text button of the panels.
Button& button(Engine& e, GameObject& parent, const std::string& name, glm::vec2 offset,
               glm::vec2 size, const std::string& label, std::function<void()> onClick) {
    return K::captionButton(e, parent, name, UiPlace::centred(UiPlace::kCentre, offset, size),
                            HudContent::buttonFace, label, 36, std::move(onClick));
}

Text& words(Engine& e, GameObject& parent, const std::string& name, glm::vec2 offset,
            glm::vec2 size, const std::string& initial, float fontSize) {
    return K::words(e, parent, name, UiPlace::centred(UiPlace::kCentre, offset, size), initial,
                    fontSize);
}

void buildComplete(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& done = K::panel(e, canvas, "MissionCompletePanel", {"", {0, 0, 0, 0.75f}});
    gm.MissionCompletePanel = done.ref();
    gm.completepanel = done.ref();  // the same panel: Next hides what Complete showed
    words(e, done, "completeTitle", {0, -330}, {900, 120}, "Level Completed", 72);
    // The reward and the new balance, each with its label and a coin.
    const std::tuple<const char*, const char*, float, platform::Ref<Text>*> amounts[] = {
        {"Coins", "REWARD", -200, &gm.Coins}, {"totalcoins", "TOTAL", -110, &gm.totalcoins}};
    for (auto [name, label, y, slot] : amounts) {
        words(e, done, std::string(name) + "Label", {-170, y}, {300, 80}, label, 44);
        K::picture(e, done, "coinIcon", UiPlace::centred(UiPlace::kCentre, {20, y}, {64, 64}),
                   {"icon_coin"});
        *slot = words(e, done, name, {170, y}, {300, 90}, "0", 60).ref<Text>();
    }
    // One row, equal widths and gaps, centred under the notice.
    gm.NextBTN = button(e, done, "NextBTN", {360, 220}, {300, 110}, "NEXT",
                        K::call(gm, &GameplayManager::Next))
                     .object()
                     .ref();
    button(e, done, "RestartBTN", {0, 220}, {300, 110}, "RESTART",
           K::call(gm, &GameplayManager::Restart));
    button(e, done, "HomeBTN", {-360, 220}, {300, 110}, "HOME",
           K::call(gm, &GameplayManager::Home));
    gm.tut =
        HudContent::hint(e, done, "tut", UiPlace::kCentre, {0, 360}, "Tap NEXT for the next level")
            .ref();
    GameObject& unlocked = K::picture(e, done, "Mode3Unlocked",
                                      UiPlace::centred(UiPlace::kCentre, {0, 40}, {800, 170}),
                                      {"rounded", {0.1f, 0.35f, 0.12f, 0.95f}})
                               .object();
    unlocked.setActive(false);
    gm.Mode3Unlocked = unlocked.ref();
    words(e, unlocked, "Mode3UnlockedText", {-120, 0}, {520, 90}, "VIP Mode Unlocked", 48);
    button(e, unlocked, "PlayVipBTN", {270, 0}, {200, 90}, "PLAY",
           K::call(gm, &GameplayManager::LoadMode3));
    const auto showers =
        UiGrid::row(UiPlace::centred({0.15f, 0.08f}, {0, 0}, {280, 280}), {{0.23f, 0}, {}});
    K::list("CompleteParticle", showers, 4,
            [&](const std::string& name, const UiPlace& place, int i) -> GameObject& {
                GameObject& p = K::picture(e, canvas, name, place, {"confetti"}).object();
                p.setActive(false);
                auto& shower = p.addComponent<ConfettiShower>();
                shower.swayUnits = 30.0f + 12.0f * float(i);
                shower.spinDegrees = i % 2 ? -70.0f : 70.0f;
                gm.CompleteParticle.push_back(p.ref());
                return p;
            });
}

void buildFailed(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& failPanel = K::panel(e, canvas, "MissionFailPanel", {"", {0.2f, 0, 0, 0.75f}});
    gm.MissionFailPanel = failPanel.ref();
    words(e, failPanel, "failTitle", {0, -250}, {900, 120}, "Level Failed", 72);
    gm.SkipButton = button(e, failPanel, "SkipButton", {260, 150}, {300, 110}, "SKIP",
                           K::call(gm, &GameplayManager::SkipLevel))
                        .object()
                        .ref();
    button(e, failPanel, "RestartFailBTN", {-100, 150}, {300, 110}, "RESTART",
           K::call(gm, &GameplayManager::Restart));
    button(e, failPanel, "HomeFailBTN", {-400, 150}, {200, 110}, "HOME",
           K::call(gm, &GameplayManager::Home));
}

GameObject& buildPaused(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    GameObject& paused = K::panel(e, canvas, "PausePanel", {"", {0, 0, 0, 0.7f}});
    hud.PausePanel = paused.ref();
    const auto resumeGame = K::call(hud, &HudControls::resumeGame);
    words(e, paused, "pauseTitle", {0, -240}, {700, 110}, "Paused", 72);
    // The column every pause shows stands in the middle; the extras, shown
    // only where they apply (hard mode open; the truck's mode), beside it.
    button(e, paused, "ResumeBTN", {0, -80}, {300, 110}, "RESUME", resumeGame);
    hud.LoadMode2Button = button(e, paused, "LoadMode2Button", {390, -80}, {360, 110}, "HARD MODE",
                                 K::call(gm, &GameplayManager::LoadMode2))
                              .object()
                              .ref();
    auto& release = button(e, paused, "ReleaseTruckButton", {390, 60}, {360, 110}, "RELEASE TRUCK",
                           K::call(gm, &GameplayManager::ReleaseTruck));
    release.onClick(resumeGame);
    hud.ReleaseTruckButton = release.object().ref();
    button(e, paused, "RestartPauseBTN", {0, 60}, {300, 110}, "RESTART",
           K::call(gm, &GameplayManager::Restart));
    button(e, paused, "HomePauseBTN", {0, 200}, {300, 110}, "HOME",
           K::call(gm, &GameplayManager::Home));
    return paused;
}

// The first-time control chooser: the HUD chooser's two choices, large.
void buildChooser(Engine& e, GameObject& canvas, GameplayManager& gm, const HudControls& hud) {
    GameObject& chooser = K::panel(e, canvas, "controlSelectionPanel", {"", {0, 0, 0, 0.8f}});
    gm.controlSelectionPanel = chooser.ref();
    button(e, chooser, "CloseControlsBTN", {0, 250}, {300, 110}, "OK",
           K::call(gm, &GameplayManager::hidecontrolPanel));
    const std::pair<const char*, std::string> choices[] = {{"chooseButtons", hud.BtnControls},
                                                           {"chooseWheel", hud.SteeringControls}};
    const auto row =
        UiGrid::row(UiPlace::centred({0.35f, 0.45f}, {0, 0}, {360, 260}), {{0.3f, 0}, {}});
    for (int c = 0; c < 2; ++c)
        K::button(e, chooser, choices[c].first, row.at(c), {choices[c].second},
                  K::call(gm, &GameplayManager::SetControls, c));
}

// Loading screen: last, so it covers everything. A render of a level in a
// frame, the text on the dark panel below it, and the progress bar.
void buildLoading(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& loading = K::panel(e, canvas, "LoadingPanel", {"", {0.06f, 0.07f, 0.09f, 1}});
    gm.LoadingPanel = loading.ref();
    GameObject& frame = K::picture(e, loading, "loadingFrame",
                                   UiPlace::centred(UiPlace::kCentre, {0, -90}, {1064, 604}),
                                   {"rounded", {1.0f, 0.78f, 0.2f, 1}})
                            .object();
    gm.loadingimage = K::picture(e, frame, "loadingimage",
                                 UiPlace::centred(UiPlace::kCentre, {0, 0}, {1040, 580}), {})
                          .ref<Image>();
    gm.loadingScenes = {"loading0", "loading1", "loading2", "loading3"};
    words(e, loading, "loadingText", {0, 270}, {600, 80}, "Loading...", 52);
    GameObject& track = K::picture(e, loading, "loadingTrack",
                                   UiPlace::centred(UiPlace::kCentre, {0, 340}, {800, 22}),
                                   {"bar", {1, 1, 1, 0.18f}})
                            .object();
    GameObject& bar =
        K::picture(e, track, "LoadingBar", UiPlace::between({0, 0}, {0, 1}, {800, 0}, {0, 0.5f}),
                   {"bar", {1.0f, 0.78f, 0.2f, 1}})
            .object();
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
    gm.checkpointText = words(e, banner, "checkpointText", {0, 0}, {880, 90}, "", 48).ref<Text>();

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
    const auto lamps =
        UiGrid::row(UiPlace::centred({0.125f, 0.5f}, {0, 0}, {96, 96}), {{0.25f, 0}, {}});
    for (Image* lamp : K::list("lights", lamps, 4,
                               [&](const std::string&name, const UiPlace&place, int) -> Image& {
                                   return K::picture(e, lights, name, place, {"lamp_off"});
                               }))
        control.lights.push_back(lamp->ref<Image>());
    GameObject& sounds = e.createObject("RaceSounds", &lights);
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
    if (auto* d = root.getComponent<vehicledata>())
        ps.applyCamber = [looks = d->ref<vehicledata>()](int preset) {
            if (auto* v = looks.get()) v->setCamberSettings(preset);
        };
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

    auto& hud = root.addComponent<HudControls>();
    hud.gm = gm.ref<GameplayManager>();
    auto& views = root.addComponent<GameplayCameras>();
    views.gm = gm.ref<GameplayManager>();
    GameObject& canvas = K::canvas(e, "Canvas");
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
