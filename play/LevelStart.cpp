/*
 * Brings a level from its stored mode and number to a playable state. startLevel runs at once
 * through prepareLevel, setEnviornment and the level script's StartGame, which comes back through
 * the controller to Starts. From there timers take over: one closes the loading panel, another
 * starts the camera anchor flying, and activateArrows later shows the HUD and sets Running. A
 * missing level or vehicle ends in cannotPlay, and startLevel tests for that before going on. The
 * phase is shared with the pause and outcome code, so the later steps change it only from the
 * phases they expect.
 */
#include "play/LevelStart.h"

#include <memory>

#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameplayCameras.h"
#include "play/GameplayManager.h"
#include "play/LevelAds.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "startup/MusicScript.h"
#include "state/Keys.h"
#include "world/ParkingArea.h"
#include "world/playerfollower.h"

namespace parkline {

namespace keys = state::keys;
using platform::GameObject;

void LevelStart::startLevel() {
    GameplayManager& g = gm_;
    g.setPhase(LevelPhase::Loading);
    g.gamestarts = false;
    LevelAds::interstitialIfAsked(g.engine().prefs());
    g.show(g.LoadingPanel, true);
    if (auto* m = MusicScript::Instance(g.engine())) {
        if (auto* src = m->source()) g.musics = src->ref<platform::AudioSource>();
    }
    // cannotPlay has already shown the fail panel, so there is nothing to build.
    if (!prepareLevel()) return;
    g.setEnviornment();
    // bindVehicle clears player when there is no vehicle to drive; the level must not start
    // without one.
    if (!g.player) return;
    if (auto* level = g.runningLevel.get()) level->StartGame();
    g.SetSensitivityCamera();
    g.invoke("setting", kSettingDelay, [this] { gm_.setting(); });
    g.setloadingScene();
    g.show(g.fadingController, false);
    g.HideObjects();
    showFirstLevelsHelp();
}

// Runs after setEnviornment, because the 8 hits replace the stored number read there and the count
// must be shown again. In mode 0, level 3 gets both the 8 hits and Gearobject, level 1 just the
// hits, and level 5 neither.
void LevelStart::showFirstLevelsHelp() {
    GameplayManager& g = gm_;
    if (g.currentLevel > kFirstLevels) return;
    if (g.Mode == 0) {
        g.crash = kFirstLevelsHits;
        g.showHitsCount();
    }
    if (g.Mode == 4 && g.currentLevel <= 2) g.show(g.Steeringtut, true);
    if (g.Mode == 0 && g.currentLevel >= 3) g.show(g.Gearobject, true);
}

bool LevelStart::prepareLevel() {
    GameplayManager& g = gm_;
    auto& prefs = g.engine().prefs();
    g.Mode = keys::Mode.read(prefs);
    g.currentLevel = keys::CurrentLevel.read(prefs);
    // Mode and currentLevel must be read first, as they pick the data; a null result is caught
    // below before its fields are used.
    g.level_ = g.levelData(g.Mode, g.currentLevel);
    const LevelData* data = g.level_;
    if (!g.rules().playable()) {
        cannotPlay("mode " + std::to_string(g.Mode) + " cannot be played in this scene");
        return false;
    }
    if (!data) {
        cannotPlay("mode " + std::to_string(g.Mode) + " has no level " +
                   std::to_string(g.currentLevel));
        return false;
    }
    if (!data->scriptableLevel) {
        cannotPlay(data->loadError.empty() ? "level " + data->name + " has no prop data"
                                           : data->loadError);
        return false;
    }
    if (!g.catalogue) {
        cannotPlay("the scene has no template catalogue");
        return false;
    }
    if (LevelScript* level = g.runningLevel.get()) {
        // StartGame places an opponent when AiLevel is set, so both flags are rewritten for each
        // level; otherwise a level without a race would inherit the last one's.
        level->AiLevel = data->race.has_value();
        level->AiDir = data->race ? data->race->AiDir : true;
    }
    return true;
}

void LevelStart::cannotPlay(const std::string& reason) {
    GameplayManager& g = gm_;
    platform::Log::error("GameScene: " + reason + "; the level cannot be played");
    // Failed keeps Check and MissionComplete from giving this level a result.
    g.setPhase(LevelPhase::Failed);
    g.show(g.LoadingPanel, false);
    g.HideObjects();
    g.show(g.SkipButton, false);
    g.show(g.NextBTN, false);
    g.show(g.MissionFailPanel, true);
}

void LevelStart::setEnviornment() {
    GameplayManager& g = gm_;
    auto& prefs = g.engine().prefs();
    g.setText(g.LevelNo, std::to_string(g.currentLevel));
    g.crash = keys::Hits.read(prefs);
    g.currentVehicleno = keys::CurrentVehicle.read(prefs);
    // A level built in place keeps the vehicle already in the scene, so just the props are made;
    // bindVehicle then runs in both cases.
    if (g.loadingNextLevel) {
        g.instantiateNextLevelProps();
    } else {
        g.instantiateProps(g.Mode, g.currentLevel);
        spawnVehicle();
    }
    g.showHitsCount();
    if (keys::Quality.read(prefs) == 0) {
        // At quality 0 one sprite stands in for the floor renderers.
        for (auto& r : g.floorRenderer)
            if (auto* c = r.get()) c->setEnabled(false);
        g.show(g.SpriteFloor, true);
    }
    bindVehicle();
    if (!g.player) return;
    g.DelayedWork();
    // Stored the other way round: 0 turns the front sensitivity camera on.
    g.UseFrontSensitivityCamera = keys::FrontCam.read(prefs) == 0;
    g.applyStoredControls();
    g.sound = keys::Sound.read(prefs) != 0;
    g.SetSound();
    g.music = keys::Music.read(prefs) != 0;
    g.SetMusic();
    // Silent until DeactivateLoadingPanel turns the engine sound on.
    g.setEngineSound(false);
}

void LevelStart::spawnVehicle() {
    GameplayManager& g = gm_;
    const platform::Template* tmpl = nullptr;
    switch (g.rules().vehicle) {
        case ModeRules::Vehicle::SelectedCar:
            // A stored number outside the list falls back to 0 for this run: 7 with five vehicles
            // gives 0. The stored choice is not rewritten.
            if (g.currentVehicleno < 0 ||
                g.currentVehicleno >= static_cast<int>(g.Vehicles.size())) {
                platform::Log::error("GameScene: no vehicle " + std::to_string(g.currentVehicleno) +
                                     " in Vehicles; driving vehicle 0");
                g.currentVehicleno = 0;
            }
            if (!g.Vehicles.empty()) tmpl = &g.Vehicles[static_cast<size_t>(g.currentVehicleno)];
            break;
        case ModeRules::Vehicle::Truck:
            tmpl = &g.SecondmodeTruck;
            --g.crash;
            break;
        case ModeRules::Vehicle::None:
            break;
    }
    // An empty Vehicles list and Vehicle::None both end here without a new vehicle.
    if (!tmpl || !tmpl->build) {
        platform::Log::error("GameScene: mode " + std::to_string(g.Mode) +
                             " has no vehicle template");
        return;
    }
    GameObject& v = g.engine().instantiate(*tmpl, nullptr, g.spawnPose());
    g.currentVehicle = v.ref();
    if (g.rules().steeringOnly) {
        g.onlysteeringwheelcontrol = true;
        g.setOnlySteeringControls();
    }
}

void LevelStart::bindVehicle() {
    GameplayManager& g = gm_;
    GameObject* v = g.currentVehicle.get();
    PlayerScript* p = v ? v->getComponent<PlayerScript>() : nullptr;
    if (!p) {
        if (v) platform::Log::error("GameScene: vehicle \"" + v->name() + "\" has no PlayerScript");
        cannotPlay("no vehicle to drive");
        g.player.reset();
        return;
    }
    g.player = p->ref<PlayerScript>();
    p->gameplay = g.ref<GameplayManager>();
    p->dataNo = g.rules().vehicle == ModeRules::Vehicle::Truck ? 0 : g.currentVehicleno;
    p->BrakeTutBtn = g.BrakeTutBtn;
    p->parkTutBtn = g.ParkTutBtn;
    if (auto* c = v->getComponent<platform::VehicleController>())
        g.carController = c->ref<platform::VehicleController>();
    if (auto* cam = g.camscript.get()) {
        // orbit shrinks these two values at the end of a level, so binding restores the vehicle's
        // own.
        cam->height = p->cameraHeight();
        cam->distance = p->cameraDistance();
    }
    if (auto* c = g.cameras()) c->vehicleBound();
}

void LevelStart::Starts() {
    GameplayManager& g = gm_;
    PlayerScript* p = g.player.get();
    LevelScript* level = g.runningLevel.get();
    if (!p || !level) return;
    g.invoke("DeactivateLoadingPanel", GameplayManager::kLoadingPanelDelay,
             [this] { gm_.DeactivateLoadingPanel(); });
    if (g.rules().respawns) {
        p->PathGroup = level->carWaypoint;
        p->GetPathPoints();
    }
    showFirstBay(*level);
    GameObject* anchor = level->camTarget.get();
    g.setFollowCamera(anchor);
    if (anchor)
        if (auto* follower = anchor->getComponent<playerfollower>()) {
            // The aliasing constructor shares the controller's ownership count while pointing at
            // its LevelController part, so no second, separate owner is created.
            follower->gm = platform::Ref<LevelController>(
                std::shared_ptr<LevelController>(g.shared_from_this(), &g));
            follower->Target = p->camTarget;
        }
    g.invoke("startfollowingplayer", GameplayManager::kFlyInDelay,
             [this] { gm_.startfollowingplayer(); });
}

// Sets the total that Check compares with; it counts empty references too. With three bays, bay 0
// is prepared if active, and 1 and 2 are hidden until Check reaches them.
void LevelStart::showFirstBay(LevelScript& level) {
    GameplayManager& g = gm_;
    g.totalParkingAreas = static_cast<int>(level.parkingArea.size());
    for (size_t i = 0; i < level.parkingArea.size(); ++i) {
        GameObject* bay = level.parkingArea[i].get();
        if (!bay) continue;
        if (i == 0) {
            if (bay->activeSelf())
                if (auto* area = bay->getComponent<ParkingArea>()) area->set();
        } else {
            bay->setActive(false);
        }
    }
    for (auto& a : level.Arrows)
        g.show(a, false);
}

void LevelStart::DeactivateLoadingPanel() {
    gm_.show(gm_.LoadingPanel, false);
    if (gm_.soundSettingOn()) gm_.setEngineSound(true);
}

void LevelStart::setting() {
    if (auto* p = gm_.player.get()) p->setSemiAutomatic();
}

void LevelStart::startfollowingplayer() {
    GameplayManager& g = gm_;
    g.play(g.startingSound);
    // A level that failed or was left during the delay keeps its phase.
    if (g.phase() == LevelPhase::Loading) g.setPhase(LevelPhase::FlyIn);
    if (auto* level = g.runningLevel.get())
        if (GameObject* anchor = level->camTarget.get())
            if (auto* follower = anchor->getComponent<playerfollower>())
                follower->startfollowing = true;
    g.speedControl(keys::Speed.read(g.engine().prefs()));
    if (g.rules().letsGoNotice) g.showNotice("Lets Go..");
}

void LevelStart::activateArrows() {
    GameplayManager& g = gm_;
    if (g.phase() == LevelPhase::Loading || g.phase() == LevelPhase::FlyIn)
        g.setPhase(LevelPhase::Running);
    g.showObjects();
    g.show(g.fadingController, true);
    auto& prefs = g.engine().prefs();
    if (g.Mode == 0 && g.currentLevel == 1 && keys::FirstTimeLevel.read(prefs) == 0) {
        // The key is written at once, so the panel is offered a single time.
        keys::FirstTimeLevel.write(prefs, 1);
        g.show(g.controlSelectionPanel, true);
        controlPanelWaiting_ = true;
        controlPanelCountdown();
    }
    g.show(g.BonusLevelPopup, false);
    if (g.AiMode) g.SetRace();
}

void LevelStart::controlPanelCountdown() {
    if (!controlPanelWaiting_ || LevelAds::screenCovered()) return;
    // Clearing the flag lets the call made every frame schedule the closing once.
    controlPanelWaiting_ = false;
    gm_.invoke("hidecontrolPanel", kControlPanelSeconds, [this] { gm_.hidecontrolPanel(); });
}

// Covers both stages: the flag stops a countdown not yet begun, the cancel one already running.
void LevelStart::keepControlPanel() {
    controlPanelWaiting_ = false;
    gm_.cancelInvoke("hidecontrolPanel");
}

}  // namespace parkline
