// The driving HUD's game side: which control layout the vehicle package
// shows (steering wheel or touch buttons), the steering-only set-up, the
// speed step highlights, the gear display and hint, and the pause panel with
// its keys (Escape, P, a pad's Start). Lives beside GameplayManager, whose
// named operations forward here.
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace platform {
class DrivingControls;
class PedalControl;
class SteeringWheelControl;
class VehicleController;
}  // namespace platform

namespace parkline {

class GameplayManager;

class HudControls : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Steering lock at spawn by stored layout, degrees.
    static constexpr float kButtonsSteerAngle = 40.0f;
    static constexpr float kWheelSteerAngle = 55.0f;
    // Steering-only mode engages its gear this long after spawn.
    static constexpr double kGearShiftDelay = 2.0;

    std::string_view className() const override { return "HudControls"; }

    // ---- Control chooser ----
    platform::Ref<platform::Image> ControlsBtn, ControlsWheel;
    std::string BtnControls = "BtnControls";
    std::string SelectedBtnContrls = "SelectedBtnContrls";
    std::string SteeringControls = "SteeringControls";
    std::string SelectedSteeringControls = "SelectedSteeringControls";

    // ---- The vehicle package's on-screen controls ----
    platform::Ref<platform::SteeringWheelControl> steeringWheel;
    platform::Ref<platform::PedalControl> acceleration, brake;
    // The left / right touch buttons, shown instead of the wheel.
    ObjectRef steerButtons;

    // ---- HUD groups ----
    ObjectRef GasBrake;           // pedals
    ObjectRef ControlsSelection;  // the chooser
    ObjectRef speedButtons;
    // One highlight per speed step 0, 1, 2.
    std::array<platform::Ref<platform::Image>, 3> speedXImages;
    ObjectRef DriveBtnTut;
    // The pause panel and the choices it offers only where they apply: hard
    // mode once it is open, releasing the truck in the truck's mode.
    ObjectRef PausePanel, LoadMode2Button, ReleaseTruckButton;
    // The sound and music toggles, showing the live on / off state.
    platform::Ref<platform::Image> SoundButton, MusicButton;
    std::string SoundOn = "SoundOn", SoundOff = "SoundOff";
    std::string MusicOn = "MusicOn", MusicOff = "MusicOff";

    platform::Ref<GameplayManager> gm;  // the controller on the same object

    // Controls at spawn: the stored layout, its chooser sprites and, outside
    // steering-only mode, its steering lock.
    void applyStoredControls();
    // HUD chooser: 0 touch buttons, anything else the wheel. Layout only; the
    // steering lock waits for the next level start.
    void SetControls(int c);
    // Steering-only mode: the wheel accelerates, pedals and chooser hidden,
    // the gear engaged 2 s later.
    void setOnlySteeringControls();
    void changetheGear();
    // Highlights step 0..2 only; other values change nothing. Returns whether
    // the step was valid.
    bool highlightSpeed(int step);
    // The step whose highlight is on, or -1.
    int highlightedSpeed() const;
    void CheckParkingGear();
    // The D / R display for the selected gear (from the button, G or a pad).
    void showGear(bool reverse);
    // The pause button and keys: pauses a running level with the panel up,
    // or resumes a paused one.
    void pauseGame();
    void resumeGame();
    void togglePause();

    // The package's inputs (gas button, brake input, steering-wheel-only flag).
    platform::DrivingControls& canvas() const;

    void awake() override;
    // Follows the gear, reads the pause keys, and keeps the arrow keys off the
    // UI focus while they drive.
    void update() override;

private:
    void showChooser(bool wheel);
    // The layout for the package's controller type: wheel or touch buttons.
    void selectLayout(bool wheel);
    // The spawned vehicle's controller.
    platform::VehicleController* car() const;
    void setSteerLock(float degrees);
    bool steeringOnly() const;
    bool driving() const;
    int shownGear_ = -1;  // none yet: a fresh level shows its gear on the first frame
};

}  // namespace parkline
