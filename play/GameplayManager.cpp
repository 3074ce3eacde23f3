/*
 * Keeps the state of the running level and passes requests on to the vehicle, the sounds, the
 * sensor and the HUD and camera components on its own object. In awake it makes its operations
 * callable by name and its state readable from outside; start then begins the level. Each update
 * settles the time scale, looks for a paid level skip, and runs the closing orbit, the control
 * panel countdown and the automatic brake. References are looked up at the moment of use and
 * skipped when they yield nothing, so callers need not check first.
 */
#include "play/GameplayManager.h"

#include <algorithm>

#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/vehicle/DrivingControls.h"
#include "play/GameplayCameras.h"
#include "play/HudControls.h"
#include "play/LevelAds.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "play/SensorScript.h"
#include "startup/CustomAnalytics.h"
#include "state/Keys.h"
#include "state/Progress.h"

namespace parkline {

namespace keys = state::keys;
using platform::GameObject;

namespace {
// An index into objects, counted from zero.
constexpr int kHudHiddenInRaces = 6;
}  // namespace

// ------------------------------------------------------------------ helpers

void GameplayManager::show(const ObjectRef& o, bool on) {
    // A reference that yields nothing is skipped, which lets callers pass optional objects.
    if (GameObject* g = o.get()) g->setActive(on);
}

void GameplayManager::play(const SoundRef& s) {
    if (auto* a = s.get()) a->play();
}

void GameplayManager::setText(const TextRef& t, const std::string& text) {
    if (auto* x = t.get()) x->text = text;
}

bool GameplayManager::soundSettingOn() const {
    // A stored 1 means off and other values mean on, matching what SetSound writes.
    return keys::Sound.read(engine().prefs()) != 1;
}

void GameplayManager::setVehicleKinematic(bool on) {
    if (auto* p = player.get()) p->setKinematic(on);
}

void GameplayManager::setEngineSound(bool on) {
    if (auto* p = player.get()) p->setEngineSound(on);
}

void GameplayManager::setMusicVolume(float volume) {
    // While music is off, volume changes are dropped so that they can't make it audible again.
    // SetMusic writes the volume itself and doesn't pass through here.
    if (!music) return;
    if (auto* m = musics.get()) m->volume = volume;
}

void GameplayManager::sendEvent(std::string_view prefix, std::string_view suffix) const {
    // An empty prefix means no event. Otherwise the level number goes in the middle: "Level" and
    // "Done" at level 3 give "Level3Done".
    if (prefix.empty()) return;
    startup::CustomAnalytics::eventMessage(std::string(prefix) + std::to_string(currentLevel) +
                                           std::string(suffix));
}

// Levels count from 1 and entry 0 is not handed out, so a list of 11 entries holds levels 1 to 10.
// The pointer leads into the mode's own list and is good only while that list is unchanged.
const LevelData* GameplayManager::levelData(int mode, int level) const {
    if (mode < 0 || mode >= static_cast<int>(Gamemodes.size())) return nullptr;
    const auto& levels = Gamemodes[static_cast<size_t>(mode)].Levels;
    if (level < 1 || level >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(level)];
}

// With 11 entries, level 10 is the last, as 10 >= 11 - 1. An invalid mode also counts as last, so
// callers don't move on to a level that isn't there.
bool GameplayManager::isLastLevel() const {
    if (Mode < 0 || Mode >= static_cast<int>(Gamemodes.size())) return true;
    return currentLevel >= static_cast<int>(Gamemodes[static_cast<size_t>(Mode)].Levels.size()) - 1;
}

platform::Pose GameplayManager::spawnPose() const {
    if (level_)
        if (GameObject* s = level_->spawnpoint.get()) {
            platform::Pose p = s->worldPose();
            // Drops the spawn point's scale, so that a stretched marker doesn't stretch what is
            // placed there. Without a level or a spawn point the default pose is used.
            p.scale = glm::vec3(1.0f);
            return p;
        }
    return platform::Pose{};
}

// ---------------------------------------------------------------- lifecycle

void GameplayManager::awake() {
    // The clock belongs to the engine, not to this component, and may still be stopped from an
    // earlier pause.
    engine().clock().setTimeScale(1);
    for (auto& o : shutDownAtStart)
        show(o, false);
    show(tesetingGearBtn, false);
    bindHandlers();
    exposeState();
}

// Operations without arguments go through the table and need one row each; those taking a number
// are bound singly below it. The table is static and holds only member pointers, while each
// binding captures its own instance.
void GameplayManager::bindHandlers() {
    using Fn = void (GameplayManager::*)();
    // clang-format off
    static const std::pair<const char*, Fn> plain[] = {
        {"Pause", &GameplayManager::Pause},           {"Resume", &GameplayManager::Resume},
        {"Restart", &GameplayManager::Restart},       {"Next", &GameplayManager::Next},
        {"Home", &GameplayManager::Home},             {"SkipLevel", &GameplayManager::SkipLevel},
        {"LoadMode2", &GameplayManager::LoadMode2},   {"LoadMode3", &GameplayManager::LoadMode3},
        {"ReleaseTruck", &GameplayManager::ReleaseTruck},
        {"hidecontrolPanel", &GameplayManager::hidecontrolPanel},
        {"CoinsCollection", &GameplayManager::CoinsCollection},
        {"RespawnButton", &GameplayManager::RespawnButton},
        {"indicatorControllerON", &GameplayManager::indicatorControllerON},
        {"SetSound", &GameplayManager::SetSound},     {"SetMusic", &GameplayManager::SetMusic},
        {"changeCam", &GameplayManager::changeCam},   {"LevelSkipped", &GameplayManager::LevelSkipped},
        {"Changecamaera", &GameplayManager::Changecamaera},
        {"CheckParkingGear", &GameplayManager::CheckParkingGear},
        {"HideArrows", &GameplayManager::HideArrows},
        {"indicatorControllerOFF", &GameplayManager::indicatorControllerOFF},
        {"Detected", &GameplayManager::Detected},     {"NoDetection", &GameplayManager::NoDetection},
    };
    // clang-format on
    for (auto& [name, fn] : plain)
        bindHandler(name, [this, fn = fn] { (this->*fn)(); });
    bindHandler("speedControl", [this](int step) { speedControl(step); });
    bindHandler("ChangeCamDirection", [this](int no) { ChangeCamDirection(no); });
    bindHandler("SetControls", [this](int c) { SetControls(c); });
    // The number stands for a flag: anything but 0 means the foreground was lost.
    bindHandler("foregroundChanged", [this](int lost) { foregroundChanged(lost != 0); });
}

void GameplayManager::start() {
    startLevel();
}

void GameplayManager::update() {
    auto& clock = engine().clock();
    // Runs on each update, so a time scale set elsewhere lasts only until the next one unless
    // GamePaused is set too.
    if (!GamePaused) clock.setTimeScale(1);
    if (LevelAds::rewardPaid(engine().prefs(), clock.frameCount())) LevelSkipped();
    // Both flags are needed: the orbit waits for a level that was started and has been completed.
    if (MissionCompleted && started) outcome_.orbit(clock.deltaTime());
    start_.controlPanelCountdown();
    steeringOnlyBrake();
}

// ----------------------------------------------------------------- buttons

void GameplayManager::ReleaseTruck() {
    // A kinematic body isn't moved by forces, so this hands the vehicle back to the physics.
    setVehicleKinematic(false);
}

void GameplayManager::hidecontrolPanel() {
    keepControlPanel();
    show(controlSelectionPanel, false);
}

void GameplayManager::CoinsCollection() {
    play(coinAudio);
    // Counted apart from coins, which this leaves alone.
    ++extra_coins;
}

void GameplayManager::RespawnButton() {
    if (auto* p = player.get()) p->RespawnBtn();
}

// ------------------------------------------------------ notice banner, HUD

void GameplayManager::showNotice(const std::string& text) {
    // The text is set before the banner appears, so the old one isn't shown first.
    // CheckpointReached can also be called alone and then shows the text already there.
    setText(checkpointText, text);
    CheckpointReached();
}

void GameplayManager::CheckpointReached() {
    show(Checkpoint, true);
    // Restarts the countdown: a notice arriving while another is up gets its full time instead of
    // being closed by the earlier timer.
    cancelInvoke("CloseCheckPoint");
    invoke("CloseCheckPoint", kNoticeSeconds, [this] { CloseCheckPoint(); });
}

void GameplayManager::CloseCheckPoint() {
    show(Checkpoint, false);
}

void GameplayManager::HideObjects() {
    for (auto& o : objects)
        show(o, false);
    show(Blackscreen, true);
}

// Undoes HideObjects according to the mode's rules. With nine objects, AllButLast leaves out index
// 8, and AllButSixthAndLast leaves out 6 and 8. Left-out objects are switched off outright, even
// if something else had turned them on.
void GameplayManager::showObjects() {
    const size_t n = objects.size();
    for (size_t i = 0; i < n; ++i) {
        bool on = true;
        switch (rules().hud) {
            case ModeRules::Hud::All:
                break;
            case ModeRules::Hud::AllButLast:
                on = i + 1 != n;
                break;
            case ModeRules::Hud::AllButSixthAndLast:
                on = i + 1 != n && i != static_cast<size_t>(kHudHiddenInRaces);
                break;
        }
        show(objects[i], on);
    }
    show(Blackscreen, false);
    LevelAds::bottomBanner(false);
}

void GameplayManager::setloadingScene() {
    const int i = state::Progress::nextLoadingPicture(engine().prefs(),
                                                      static_cast<int>(loadingScenes.size()));
    // The bound also covers an empty list, where index 0 already fails and the image keeps its
    // sprite.
    if (auto* img = loadingimage.get(); img && i < static_cast<int>(loadingScenes.size()))
        img->sprite = loadingScenes[static_cast<size_t>(i)];
}

void GameplayManager::SetActiveBannerInt(int a) {
    activeBannerInt = a;
    // 0 hides the banner, and 1 and 3 show it. Other values, such as 2, are recorded but leave the
    // banner as it is.
    if (a == 1 || a == 3 || a == 0) LevelAds::bottomBanner(a != 0);
}

// ------------------------------------- driving controls, cameras, sensor, race

HudControls* GameplayManager::hud() const {
    // Null when the object has no such component; the methods below check for that and then do
    // nothing.
    return object().getComponent<HudControls>();
}

GameplayCameras* GameplayManager::cameras() const {
    return object().getComponent<GameplayCameras>();
}

void GameplayManager::speedControl(int step) {
    // Rejected before anything is stored, so a bad step can't reach the prefs. A valid one is
    // saved even when no vehicle is bound.
    if (step < 0 || step > 2) return;
    if (auto* h = hud()) h->highlightSpeed(step);
    keys::Speed.write(engine().prefs(), step);
    if (auto* p = player.get()) p->SetSpeedProfile(step);
}

void GameplayManager::SetSound() {
    // Holds the value before the flip: true leads to a stored 1 and volume 0, which soundSettingOn
    // reads as off.
    const bool wasOff = sound;
    sound = !sound;
    keys::Sound.write(engine().prefs(), wasOff ? 1 : 0);
    for (auto& s : sounds)
        if (auto* a = s.get()) a->volume = wasOff ? 0.0f : 1.0f;
}

void GameplayManager::SetMusic() {
    const bool wasOff = music;
    music = !music;
    keys::Music.write(engine().prefs(), wasOff ? 1 : 0);
    // Coming back on uses the fixed playing volume, not the one in force before the switch.
    if (auto* m = musics.get()) m->volume = wasOff ? 0.0f : kPlayingMusicVolume;
}

void GameplayManager::SetControls(int c) {
    if (auto* h = hud()) h->SetControls(c);
}

void GameplayManager::setOnlySteeringControls() {
    if (auto* h = hud()) h->setOnlySteeringControls();
}

void GameplayManager::changetheGear() {
    if (auto* h = hud()) h->changetheGear();
}

void GameplayManager::applyStoredControls() {
    if (auto* h = hud()) h->applyStoredControls();
}

void GameplayManager::CheckParkingGear() {
    if (auto* h = hud()) h->CheckParkingGear();
}

void GameplayManager::HideArrows() {
    LevelScript* level = runningLevel.get();
    // The parking counter doubles as the index of the arrows to hide; outside the list there is
    // nothing to do.
    if (!level || parkingcounter < 0 || parkingcounter >= static_cast<int>(level->Arrows.size()))
        return;
    show(level->Arrows[static_cast<size_t>(parkingcounter)], false);
}

void GameplayManager::Changecamaera() {
    if (auto* c = cameras()) c->Changecamaera();
}

void GameplayManager::SetSensitivityCamera() {
    if (auto* c = cameras()) c->SetSensitivityCamera();
}

void GameplayManager::Detected() {
    if (auto* c = cameras()) c->Detected();
}

void GameplayManager::NoDetection() {
    if (auto* c = cameras()) c->NoDetection();
}

void GameplayManager::ChangeCamDirection(int no) {
    // The vehicle is stopped before the view turns round. changeCam turns the view forward without
    // this stop.
    if (auto* p = player.get()) p->stopMoving();
    ChangeCammm(no);
}

void GameplayManager::ChangeCammm(int no) {
    if (auto* c = cameras()) c->ChangeCammm(no);
}

void GameplayManager::changeCam() {
    ChangeCammm(0);
}

void GameplayManager::shiftFollowCamera(float delta) {
    if (auto* cam = camscript.get()) {
        // Relative to the present values, so a shift is undone only by its exact opposite: 5 and
        // then -5 restores both.
        cam->distance += delta;
        cam->height += delta;
    }
}

void GameplayManager::setFollowCamera(GameObject* target) {
    // A null target clears the reference, leaving the camera with nothing to follow.
    if (auto* cam = camscript.get()) cam->target = target ? target->ref() : ObjectRef{};
}

void GameplayManager::steeringOnlyBrake() {
    if (!onlysteeringwheelcontrol) return;
    auto& controls = platform::DrivingControls::of(engine());
    // Before the fly-in ends the gearbox may not be semi-automatic yet, and a
    // brake at a standstill would reverse the car.
    controls.brakeInput = !gamestarts || controls.wheelHeld() ? 0.0f : 1.0f;
}

void GameplayManager::attachSensor(SensorScript& s) {
    // The sensor registers itself here; a later one takes the place of the earlier.
    sensor = s.ref<SensorScript>();
}

void GameplayManager::sensorRefreshColliders() {
    if (auto* s = sensor.get()) s->RefreshColliders();
}

void GameplayManager::sensorCheckcollider(GameObject& object) {
    if (auto* s = sensor.get())
        if (auto* col = object.getComponent<platform::Collider>()) s->Checkcollider(col);
}

// ---------------------------------------------------- scenario exposure

void GameplayManager::exposeState() {
    using platform::FieldValue;
    // The fields are functions called on reading, so they give the value of that moment rather
    // than the one at awake. Integers are widened to the 64-bit type that FieldValue is built from
    // here.
    auto i64 = [](int v) { return FieldValue(static_cast<int64_t>(v)); };
    exposeField("phase", [this] { return FieldValue(std::string(levelPhaseName(phase()))); });
    exposeField("Mode", [this, i64] { return i64(Mode); });
    exposeField("currentLevel", [this, i64] { return i64(currentLevel); });
    exposeField("currentVehicleno", [this, i64] { return i64(currentVehicleno); });
    exposeField("crash", [this, i64] { return i64(crash); });
    exposeField("MissionCompleted", [this] { return FieldValue(MissionCompleted); });
    exposeField("started", [this] { return FieldValue(started); });
    exposeField("GamePaused", [this] { return FieldValue(GamePaused); });
    exposeField("gamestarts", [this] { return FieldValue(gamestarts); });
    exposeField("loadingNextLevel", [this] { return FieldValue(loadingNextLevel); });
    exposeField("parkingcounter", [this, i64] { return i64(parkingcounter); });
    exposeField("totalParkingAreas", [this, i64] { return i64(totalParkingAreas); });
    exposeField("coins", [this, i64] { return i64(coins); });
    exposeField("extra_coins", [this, i64] { return i64(extra_coins); });
    exposeField("functionNo", [this, i64] { return i64(functionNo); });
    exposeField("internetAvailable", [this] { return FieldValue(internetAvailable); });
    exposeField("activeBannerInt", [this, i64] { return i64(activeBannerInt); });
    exposeField("position1st", [this] { return FieldValue(position1st); });
    exposeField("AiMode", [this] { return FieldValue(AiMode); });
    exposeField("onlysteeringwheelcontrol",
                [this] { return FieldValue(onlysteeringwheelcontrol); });
    exposeField("sound", [this] { return FieldValue(sound); });
    exposeField("music", [this] { return FieldValue(music); });
    exposeField("UseFrontSensitivityCamera",
                [this] { return FieldValue(UseFrontSensitivityCamera); });
    exposeField("camno", [this, i64] {
        const GameplayCameras* c = cameras();
        // Without a camera component this reads 0, the same as the first view.
        return i64(c ? c->camno : 0);
    });
    exposeField("arrowsCounter", [this, i64] { return i64(arrowsCounter); });
    exposeField("parkingAreacounter", [this, i64] { return i64(parkingAreacounter); });
    exposeField("collidingObjects", [this] {
        // Emptied references may stay in the list, so they are left out: five entries with two
        // empty count as 3.
        return FieldValue(static_cast<int64_t>(std::count_if(
            collidingObjects.begin(), collidingObjects.end(), [](auto& o) { return !o.empty(); })));
    });
    exposeField("crashedObjects", [this] {
        return FieldValue(static_cast<int64_t>(std::count_if(
            crashedObjects.begin(), crashedObjects.end(), [](auto& o) { return !o.empty(); })));
    });
    exposeField("instantiatedProps", [this] {
        return FieldValue(static_cast<int64_t>(loader.instantiatedProps.size()));
    });
    exposeField("lastBuildCreated",
                [this] { return FieldValue(static_cast<int64_t>(lastBuild.created)); });
    exposeField("lastBuildReused",
                [this] { return FieldValue(static_cast<int64_t>(lastBuild.reused)); });
    exposeField("lastBuildDestroyed",
                [this] { return FieldValue(static_cast<int64_t>(lastBuild.destroyed)); });
    exposeField("modelPools", [this] {
        // Adds up the lists of the separate pools: two pools holding 2 and 3 models give 5.
        size_t n = 0;
        for (auto& [number, list] : loader.modelPools)
            n += list.size();
        return FieldValue(static_cast<int64_t>(n));
    });
}

}  // namespace parkline
