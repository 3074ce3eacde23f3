/*
 * Links the on-screen controls to the state GameplayManager holds. Each frame update() polls that
 * state and the pause keys, so the gear display, the toggle sprites and the pause panel follow
 * changes made elsewhere. Pausing and resuming go the other way, through gm, while the steering
 * layout is written to the DrivingControls that canvas() returns. Layout, chooser sprites and
 * steering lock have separate helpers, which applyStoredControls() and SetControls() combine
 * differently.
 */
#include "play/HudControls.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/GearButton.h"
#include "platform/vehicle/PedalControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"

namespace parkline {

namespace keys = state::keys;

namespace {
const glm::vec4 kSelectedGear{0, 1, 0, 1};
const glm::vec4 kIdleGear{1, 1, 1, 1};
constexpr float kSelectedGearScale = 1.5f;
}  // namespace

void HudControls::awake() {
    // Only an empty gm is filled from the same object, so a controller assigned beforehand is
    // kept.
    if (gm.empty())
        if (auto* g = object().getComponent<GameplayManager>()) gm = g->ref<GameplayManager>();
    using platform::FieldValue;
    exposeField("controllerType", [this] {
        const bool wheel = canvas().controllerType == platform::ControllerType::SteeringWheel;
        return FieldValue(std::string(wheel ? "SteeringWheel" : "TouchButtons"));
    });
    exposeField("steerLock", [this] {
        const auto* c = car();
        return FieldValue(c ? double(c->maxSteerAngle) : 0.0);
    });
    exposeField("brakeInput", [this] { return FieldValue(double(canvas().brakeInput)); });
    exposeField("steeringWheelOnly", [this] { return FieldValue(canvas().steeringWheelOnly); });
    exposeField("speedStep", [this] { return FieldValue(int64_t{highlightedSpeed()}); });
    using Fn = void (HudControls::*)();
    const std::pair<const char*, Fn> handlers[] = {{"pauseGame", &HudControls::pauseGame},
                                                   {"resumeGame", &HudControls::resumeGame},
                                                   {"togglePause", &HudControls::togglePause}};
    // The init-capture copies fn into the lambda: the binding refers to the local table, which is
    // gone once awake() returns.
    for (auto& [name, fn] : handlers)
        bindHandler(name, [this, fn = fn] { (this->*fn)(); });
}

bool HudControls::driving() const {
    const GameplayManager* g = gm.get();
    return g && g->phase() == LevelPhase::Running;
}

void HudControls::update() {
    GameplayManager* g = gm.get();
    if (!g) return;
    if (auto* ui = engine().system<platform::UiInput>()) {
        // While the arrows drive they never move a focus ring over the HUD.
        if (driving() && ui->menuNavigation) ui->clearFocus();
        // Written after the test above, so the old value marks the frame on which driving begins:
        // focus is cleared then, not on each later frame while the flag stays off. Outside
        // driving, menu navigation comes back.
        ui->menuNavigation = !driving();
    }
    auto& input = platform::Input::of(engine());
    if (input.pressed(platform::Key::Escape) || input.pressed(platform::Key::P)) togglePause();
    // showGear() stores what it drew in shownGear_, so display and hint are refreshed on a change
    // of gear rather than every frame.
    if (const auto* gear = g->gearBtn.get(); gear && gear->gearDirection() != shownGear_) {
        showGear(gear->gearDirection() == 1);
        CheckParkingGear();
    }
    if (auto* b = SoundButton.get()) b->sprite = g->sound ? SoundOn : SoundOff;
    if (auto* b = MusicButton.get()) b->sprite = g->music ? MusicOn : MusicOff;
    // A level left from the pause panel (Next, Restart) is no longer paused.
    if (auto* panel = PausePanel.get(); panel && panel->activeSelf() && !g->GamePaused)
        panel->setActive(false);
}

void HudControls::showGear(bool reverse) {
    GameplayManager* g = gm.get();
    if (!g) return;
    shownGear_ = reverse ? 1 : 0;
    if (auto* r = g->revButton.get()) r->setActive(reverse);
    if (auto* d = g->DButton.get()) d->setActive(!reverse);
    // Reverse, for example, gives RevText green at scale 1.5 and DText white at 1.0; the
    // unselected label must be reset too, or both would look selected.
    auto mark = [](const platform::Ref<platform::Text>& t, bool selected) {
        if (auto* x = t.get()) {
            x->color = selected ? kSelectedGear : kIdleGear;
            x->object().setLocalScale(glm::vec3(selected ? kSelectedGearScale : 1.0f));
        }
    };
    mark(g->RevText, reverse);
    mark(g->DText, !reverse);
}

void HudControls::pauseGame() {
    GameplayManager* g = gm.get();
    // Any phase but Running ignores the request, so the keys cannot raise the panel over a level
    // that is not being played.
    if (!g || !driving()) return;
    g->Pause();
    if (auto* panel = PausePanel.get()) panel->setActive(true);
    if (auto* b = LoadMode2Button.get())
        b->setActive(engine().prefs().getInt(state::ModeKeys::open(1)) == 1);
    if (auto* b = ReleaseTruckButton.get())
        b->setActive(g->rules().vehicle == ModeRules::Vehicle::Truck);
}

void HudControls::resumeGame() {
    GameplayManager* g = gm.get();
    if (!g || !g->GamePaused) return;
    if (auto* panel = PausePanel.get()) panel->setActive(false);
    g->Resume();
}

void HudControls::togglePause() {
    const GameplayManager* g = gm.get();
    if (g && g->GamePaused)
        resumeGame();
    else
        pauseGame();
}

int HudControls::highlightedSpeed() const {
    for (size_t i = 0; i < speedXImages.size(); ++i)
        if (const auto* img = speedXImages[i].get(); img && img->enabled()) return int(i);
    return -1;
}

platform::DrivingControls& HudControls::canvas() const {
    return platform::DrivingControls::of(engine());
}

bool HudControls::steeringOnly() const {
    const GameplayManager* g = gm.get();
    return g && g->rules().steeringOnly;
}

void HudControls::showChooser(bool wheel) {
    if (auto* b = ControlsBtn.get()) b->sprite = wheel ? BtnControls : SelectedBtnContrls;
    if (auto* w = ControlsWheel.get())
        w->sprite = wheel ? SelectedSteeringControls : SteeringControls;
}

void HudControls::selectLayout(bool wheel) {
    canvas().controllerType =
        wheel ? platform::ControllerType::SteeringWheel : platform::ControllerType::TouchButtons;
    if (auto* w = steeringWheel.get()) w->object().setActive(wheel);
    if (auto* b = steerButtons.get()) b->setActive(!wheel);
}

platform::VehicleController* HudControls::car() const {
    const GameplayManager* g = gm.get();
    if (!g) return nullptr;
    // The manager's own reference wins; the lookup on the vehicle covers the time before it is
    // set, and null means no vehicle or no controller on it.
    if (auto* c = g->carController.get()) return c;
    const platform::GameObject* v = g->currentVehicle.get();
    return v ? v->getComponent<platform::VehicleController>() : nullptr;
}

void HudControls::setSteerLock(float degrees) {
    if (auto* c = car()) {
        c->maxSteerAngle = degrees;
        c->resetSteerAngle = degrees;
    }
}

void HudControls::applyStoredControls() {
    // Steering-only rules override the stored choice: the preference is not read, and the chooser
    // and steering lock stay as they are.
    if (steeringOnly()) {
        selectLayout(true);
        return;
    }
    const int stored = keys::Controls.read(engine().prefs());
    if (stored != 0 && stored != 1) {
        platform::Log::warning("Stored \"controls\" " + std::to_string(stored) +
                               " is neither 0 nor 1; the control layout is left as it is");
        return;
    }
    const bool wheel = stored == 1;
    selectLayout(wheel);
    // Stored 1 gives the wheel with a 55 degree lock, 0 the buttons with 40. The vehicle must
    // exist by now, or setSteerLock() changes nothing.
    setSteerLock(wheel ? kWheelSteerAngle : kButtonsSteerAngle);
    showChooser(wheel);
}

void HudControls::SetControls(int c) {
    const bool wheel = c != 0;
    showChooser(wheel);
    // Any non-zero c is saved as 1, so 7 becomes 1 and passes the 0-or-1 check in
    // applyStoredControls().
    keys::Controls.write(engine().prefs(), wheel ? 1 : 0);
    selectLayout(wheel);
    if (auto* g = gm.get()) g->keepControlPanel();
}

void HudControls::setOnlySteeringControls() {
    canvas().steeringWheelOnly = true;
    if (auto* p = GasBrake.get()) p->setActive(false);
    if (auto* c = ControlsSelection.get()) c->setActive(false);
    invoke("changetheGear", kGearShiftDelay, [this] { changetheGear(); });
}

void HudControls::changetheGear() {
    canvas().steeringWheelOnly = true;
    const GameplayManager* g = gm.get();
    if (auto* gear = g ? g->gearBtn1.get() : nullptr) {
        // The final request is 0; swapping the calls would end on 1 instead.
        gear->ChangeGear(1);
        gear->ChangeGear(0);
    }
}

bool HudControls::highlightSpeed(int step) {
    // Rejected before the loop, so step 3 leaves the current highlight on, while step 1 turns
    // entry 1 on and entries 0 and 2 off.
    if (step < 0 || step >= static_cast<int>(speedXImages.size())) return false;
    for (size_t i = 0; i < speedXImages.size(); ++i)
        if (auto* img = speedXImages[i].get()) img->setEnabled(static_cast<int>(i) == step);
    return true;
}

void HudControls::CheckParkingGear() {
    const GameplayManager* g = gm.get();
    const auto* gear = g ? g->gearBtn.get() : nullptr;
    // Shown while the gear direction is 1, the value showGear() draws as reverse; with no gear
    // button the hint is hidden.
    if (auto* hint = DriveBtnTut.get()) hint->setActive(gear && gear->gearDirection() == 1);
}

}  // namespace parkline
