// The gameplay scene's controller: reads the chosen mode, level and vehicle,
// has the level built (fresh or in place), spawns the vehicle, runs the
// fly-in, counts bays and hits, completes or fails the level, and navigates.
// It holds the scene's fields and named operations (what the scene builder
// sets and scenarios call); the work is done by the classes it owns, one per
// concern: LevelStart, LevelOutcome, LevelHits, LevelPhases, LevelNavigation,
// LevelBuilder, RaceFlow and LevelAds, and beside it on its object the
// HudControls and GameplayCameras components.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Pose.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/LevelBuilder.h"
#include "play/LevelData.h"
#include "play/LevelHits.h"
#include "play/LevelLoader.h"
#include "play/LevelNavigation.h"
#include "play/LevelOutcome.h"
#include "play/LevelPhases.h"
#include "play/LevelStart.h"
#include "play/ModeRules.h"
#include "play/RaceFlow.h"
#include "world/IconData.h"
#include "world/LevelController.h"
#include "world/RaceController.h"
#include "world/TemplateCatalogue.h"

namespace platform {
class FollowCamera;
class GearButton;
class SplineFollower;
class VehicleController;
struct PhysicsMaterial;
}  // namespace platform

namespace parkline {

class AIController;
class GameplayCameras;
class HudControls;
class LevelScript;
class PlayerScript;
class SensorScript;

class GameplayManager : public platform::Component, public LevelController, public RaceController {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;
    using SoundRef = platform::Ref<platform::AudioSource>;

    // One entry of the mode table.
    struct modes {
        std::string modeName;
        std::vector<LevelData> Levels;  // by level number; entry 0 never played
    };

    static constexpr double kLoadingPanelDelay = 2.0;
    static constexpr double kFlyInDelay = 2.5;
    static constexpr double kCompletePanelDelay = 2.0;
    static constexpr double kFailPanelDelay = 1.5;
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr int kRewardBase = 500;
    static constexpr int kRewardPerCoin = 10;
    // Music while a panel covers the level, and while it is played.
    static constexpr float kPausedMusicVolume = 1.0f;
    static constexpr float kPlayingMusicVolume = 0.3f;

    std::string_view className() const override { return "GameplayManager"; }

    // ---- Scene configuration ----
    std::vector<modes> Gamemodes;
    std::vector<platform::Template> Vehicles;
    platform::Template SecondmodeTruck;
    const TemplateCatalogue* catalogue = nullptr;  // the level loader's templates
    platform::Ref<LevelScript> runningLevel;
    std::vector<ObjectRef> shutDownAtStart;
    ObjectRef tesetingGearBtn;
    // The HUD group; the scene documents which entry is 6 and which is last.
    std::vector<ObjectRef> objects;
    ObjectRef Blackscreen;
    ObjectRef LoadingPanel;
    std::vector<std::string> loadingScenes;  // picture names
    platform::Ref<platform::Image> loadingimage;
    ObjectRef MissionCompletePanel, completepanel, MissionFailPanel, NextBTN, SkipButton, tut,
        Mode3Unlocked, Gearobject, Steeringtut, controlSelectionPanel, fadingController,
        BonusLevelPopup;
    std::vector<ObjectRef> CompleteParticle;
    std::vector<platform::Ref<platform::Component>> floorRenderer;
    ObjectRef SpriteFloor;
    TextRef LevelNo, Coins, totalcoins, checkpointText, HitsText;
    ObjectRef Checkpoint;  // the notice banner
    SoundRef startingSound, complete, fail, parked, coinAudio, Crash;
    // Hits.
    ObjectRef crashAnim;
    platform::Template CrashIcon;
    ObjectRef IconCrash;
    platform::Ref<IconData> id;  // of the last hit object
    std::vector<ObjectRef> collidingObjects;
    std::vector<ObjectRef> crashedObjects;
    // Tutorial hints and the gear display (driving controls).
    ObjectRef BrakeTutBtn, ParkTutBtn, revButton, DButton;
    TextRef RevText, DText;
    std::vector<platform::Ref<platform::AudioSource>> sounds;
    // Follow camera and its look-at anchor.
    platform::Ref<platform::FollowCamera> camscript;
    // Tyre grip of the speed steps 0, 1, 2.
    std::vector<std::shared_ptr<platform::PhysicsMaterial>> frictionPhysicsMaterials;
    // The dashboard gear buttons.
    platform::Ref<platform::GearButton> gearBtn, gearBtn1;

    // ---- Run-time state ----
    int Mode = 0;
    int currentLevel = 0;
    int currentVehicleno = 0;
    ObjectRef currentVehicle;
    platform::Ref<PlayerScript> player;
    platform::Ref<platform::VehicleController> carController;
    platform::Ref<platform::AudioSource> musics;
    bool MissionCompleted = false;
    bool started = true;
    bool GamePaused = false;
    bool gamestarts = false;
    bool loadingNextLevel = false;
    int parkingcounter = 0;
    int totalParkingAreas = 0;
    int coins = 0;
    int extra_coins = 0;
    int functionNo = 0;
    bool internetAvailable = false;
    int activeBannerInt = 0;
    int crash = 10;
    bool position1st = true;
    bool AiMode = false;
    // ---- Races ----
    std::vector<platform::Template> AiVehicles;  // opponent templates; entry 0 is used
    ObjectRef currentAiVehicle;
    platform::Ref<platform::SplineFollower> spf;
    platform::Ref<AIController> ai;
    ObjectRef RaceLights;  // carries the startinglightscontrol
    bool onlysteeringwheelcontrol = false;
    bool sound = false;  // live "on" flags, after the level start's toggles
    bool music = false;
    bool UseFrontSensitivityCamera = false;
    platform::Ref<SensorScript> sensor;  // the vehicle's, once it wakes

    // ---- Level loading and pooling ----
    LevelLoader loader;             // instantiatedProps and modelPools
    LevelLoader::Counts lastBuild;  // what the last level build created, reused, destroyed
    int arrowsCounter = 0;
    int parkingAreacounter = 0;
    ObjectRef arrowsParent, platformParent, barrierAnim;

    // ---- Lifecycle ----
    void awake() override;
    void start() override;
    void update() override;

    LevelPhase phase() const { return phases_.phase(); }
    // The current level's start pose (the spawn anchor's world pose).
    platform::Pose spawnPose() const;
    const ModeRules& rules() const { return ModeRules::of(Mode); }
    // The level's table entry, or nullptr when mode or level is outside it.
    const LevelData* levelData(int mode, int level) const;
    bool isLastLevel() const;

    // ---- Level start (LevelStart does the work) ----
    // When the scene starts and again for every in-place next level.
    void startLevel() { start_.startLevel(); }
    void setEnviornment() { start_.setEnviornment(); }
    void Starts() { start_.Starts(); }
    void startfollowingplayer() { start_.startfollowingplayer(); }
    void activateArrows() override { start_.activateArrows(); }
    void setting() { start_.setting(); }
    void DeactivateLoadingPanel() { start_.DeactivateLoadingPanel(); }

    // ---- Bays, completion, failure (LevelOutcome does the work) ----
    void Check() { outcome_.Check(); }
    void MissionComplete() { outcome_.MissionComplete(); }
    void Complete() { outcome_.Complete(); }
    void UnlockNextLevel() { outcome_.UnlockNextLevel(); }
    void CheckToOpenMode() { outcome_.CheckToOpenMode(); }
    void failed() { outcome_.failed(); }
    void MissionFail() { outcome_.MissionFail(); }

    // ---- Hits (LevelHits does the work) ----
    void Crashed(platform::GameObject& object) { hits_.Crashed(object); }
    // A checkpoint passed: a hit back (two when the counter had run out).
    void checkpointPassed() { hits_.checkpointPassed(); }
    // The hits ran out where the vehicle is put back instead of failing.
    bool respawnsAfterHit() const { return rules().respawns && crash < 0; }
    // HitsText shows the counter; the hit indicator restarts (hide, show).
    void showHitsCount() { hits_.showHitsCount(); }
    void restartCrashAnim() { hits_.restartCrashAnim(); }
    void indicatorControllerOFF() { hits_.setIndicators(false); }
    void indicatorControllerON() { hits_.setIndicators(true); }
    void openingObstacleHit(platform::GameObject& object) { hits_.openingObstacleHit(object); }

    // ---- Buttons (pauses: LevelPhases; leaving: LevelNavigation) ----
    void Pause() { phases_.Pause(); }
    void Resume() { phases_.Resume(); }
    void Restart() { nav_.navigate(LevelNavigation::Nav::Restart); }
    void Next() { nav_.Next(); }
    void Home() { nav_.navigate(LevelNavigation::Nav::Home); }
    void SkipLevel() { nav_.SkipLevel(); }
    void LoadMode2() { nav_.navigate(LevelNavigation::Nav::Mode2); }
    void LoadMode3() { nav_.navigate(LevelNavigation::Nav::Mode3); }
    void ReleaseTruck();
    void hidecontrolPanel();
    // Cancels the automatic closing of the first-time controls panel.
    void keepControlPanel() { start_.keepControlPanel(); }
    void CoinsCollection();
    void RespawnButton();
    void LevelSkipped() { nav_.LevelSkipped(); }
    void AdBreakPanelOFF() { nav_.AdBreakPanelOFF(); }

    // ---- Notice banner and HUD ----
    // The notice banner with `text` in checkpointText.
    void showNotice(const std::string& text);
    void CheckpointReached();
    void CloseCheckPoint();
    void HideObjects() override;
    void showObjects();
    void setloadingScene();
    void SetActiveBannerInt(int a);
    void setGamestarts(bool on) override { gamestarts = on; }
    // The app lost (true) or regained (false) the foreground. The window's
    // pause notices call it; scenarios call it as "foregroundChanged".
    void foregroundChanged(bool lost) { phases_.foregroundChanged(lost); }
    void paused() override { foregroundChanged(true); }
    void resumed() override { foregroundChanged(false); }

    // ---- Level loading (LevelBuilder does the work) ----
    void instantiateProps(int mode, int level) { builder_.instantiateProps(mode, level); }
    void instantiateNextLevelProps() { builder_.instantiateNextLevelProps(); }
    void loadNextLevel() { builder_.loadNextLevel(); }
    void DelayedWork() { builder_.DelayedWork(); }

    // ---- Driving controls, cameras and sensor ----
    // The HUD controls and the views live in the HudControls and
    // GameplayCameras beside this component; each call does nothing where
    // the object it needs is absent.
    HudControls* hud() const;
    GameplayCameras* cameras() const;
    void speedControl(int step);
    void SetSound();
    void SetMusic();
    void SetControls(int c);
    void setOnlySteeringControls();
    void changetheGear();
    void applyStoredControls();
    void CheckParkingGear();
    void HideArrows();
    void Changecamaera();
    void SetSensitivityCamera();
    void Detected();
    void NoDetection();
    void ChangeCamDirection(int no);
    void ChangeCammm(int no);
    void changeCam();
    // Moves the follow camera `delta` farther back and higher.
    void shiftFollowCamera(float delta);
    // The vehicle's sensor, as it wakes.
    void attachSensor(SensorScript& s);
    void sensorRefreshColliders();
    void sensorCheckcollider(platform::GameObject& object);
    // ---- Races (the race flow does the work) ----
    RaceFlow& race() { return race_; }
    void SetAiVehicle(const ObjectRef& path, bool dir) { race_.SetAiVehicle(path, dir); }
    void SetRace() { race_.SetRace(); }
    void startRace() override { race_.startRace(); }
    void checkposition(bool playerArrived) override { race_.checkposition(playerArrived); }
    void setPosition1st(bool first) override { position1st = first; }
    platform::SplineFollower* raceFollower() const override { return spf.get(); }

private:
    friend class LevelBuilder;
    friend class LevelHits;
    friend class LevelNavigation;
    friend class LevelOutcome;
    friend class LevelPhases;
    friend class LevelStart;
    friend class RaceFlow;

    void cannotPlay(const std::string& reason) { start_.cannotPlay(reason); }
    void sendEvent(std::string_view prefix, std::string_view suffix) const;
    void setPhase(LevelPhase p) { phases_.set(p); }
    void setVehicleKinematic(bool on);
    void setEngineSound(bool on);
    bool soundSettingOn() const;
    void setMusicVolume(float volume);
    void setFollowCamera(platform::GameObject* target);
    void steeringOnlyBrake();
    void show(const ObjectRef& o, bool on);
    void play(const SoundRef& s);
    void setText(const TextRef& t, const std::string& text);
    void bindHandlers();
    void exposeState();

    LevelPhases phases_{*this};
    LevelHits hits_{*this};
    LevelStart start_{*this};
    LevelBuilder builder_{*this};
    LevelOutcome outcome_{*this};
    LevelNavigation nav_{*this};
    RaceFlow race_{*this};
    const LevelData* level_ = nullptr;
};

}  // namespace parkline
