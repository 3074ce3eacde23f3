/*
 * Feeds SDL events to three receivers: the shared key and pointer state, the UI's pointers and
 * focus, and the driving controls. The event loop calls handle(), which answers window-level
 * requests with an Action and passes the rest to the key, pad, axis and pointer code. One press
 * can reach several receivers, so an arrow key both drives and, while menu navigation is on, moves
 * the focus. Pointer positions go from window or touch units through drawable pixels to frame
 * pixels, so the scales and sizes must be set before events are handled. Finger ids and open pads
 * are remembered between events.
 */
#include "platform/window/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ads/AdServiceHost.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DrivingControls.h"

namespace platform {
namespace {

// The mouse and the fingers share the UI's pointer ids. Fingers count up from 100, so they cannot
// collide with the mouse's 0.
constexpr int kMousePointer = 0;
constexpr int kFirstFinger = 100;

struct KeyBinding {
    SDL_Scancode code;
    Key key;
};
constexpr KeyBinding kKeys[] = {
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
};

// Two keys may drive one control, and each reports its own press and release.
struct DriveBinding {
    Key key;
    DriveKey drive;
};
constexpr DriveBinding kDrive[] = {
    {Key::Left, DriveKey::Left},       {Key::A, DriveKey::Left},
    {Key::Right, DriveKey::Right},     {Key::D, DriveKey::Right},
    {Key::Up, DriveKey::Gas},          {Key::W, DriveKey::Gas},
    {Key::Down, DriveKey::BrakePedal}, {Key::S, DriveKey::BrakePedal},
    {Key::Space, DriveKey::Handbrake}, {Key::G, DriveKey::Gear},
};

// Directions are in screen terms with y growing downwards, so Up is (0, -1).
struct FocusMove {
    Key key;
    glm::ivec2 direction;
};
constexpr FocusMove kFocusMoves[] = {
    {Key::Up, {0, -1}}, {Key::Down, {0, 1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};

// Pad buttons that also read as keys, for screens played with keys (the
// puzzle: d-pad drives, A confirms, X undoes, Y hints, shoulders choose).
struct PadKey {
    int button;
    Key key;
};
// The left shoulder has two entries, and padButton applies both in table order: Shift goes down
// before Tab, so code that sees Tab pressed can already find Shift held.
constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    {SDL_CONTROLLER_BUTTON_A, Key::Enter},
    {SDL_CONTROLLER_BUTTON_X, Key::C},
    {SDL_CONTROLLER_BUTTON_Y, Key::G},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Tab},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Shift},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Tab},
};

}  // namespace

// A failed start is only logged, because keyboard, mouse and touch work without controllers.
SdlInput::SdlInput(Engine& engine) : engine_(&engine) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::info(std::string("No game controllers: ") + SDL_GetError());
}

// Pads are closed before the controller subsystem they belong to shuts down.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::releaseAll() {
    Input::of(*engine_).releaseAll();
    if (auto* ui = engine_->system<UiInput>()) ui->releaseAll();
    DrivingControls::of(*engine_).releaseAll();
    // With the map empty, the next finger event is given id 100 again.
    fingers_.clear();
}

// Returns the finger's id, giving it one on its first event. A new id is one above the highest in
// use: with 100 and 101 down, if 100 lifts, the next finger gets 102, not 100. The first-finger
// role is therefore not handed on until every finger has lifted.
int SdlInput::fingerPointer(long long finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int id = kFirstFinger;
    for (const auto& [f, p] : fingers_)
        id = std::max(id, p + 1);
    fingers_[finger] = id;
    return id;
}

void SdlInput::key(int scancode, bool down, bool repeat) {
    const auto* binding = std::find_if(std::begin(kKeys), std::end(kKeys),
                                       [&](const KeyBinding& b) { return b.code == scancode; });
    if (binding == std::end(kKeys)) return;
    const Key k = binding->key;
    // Only the press is offered to the card. The release still goes through, so Escape cannot stay
    // held.
    if (k == Key::Escape && down && backTakenByCard()) return;
    // Auto-repeats do not touch the held state or the driving controls, but they do reach the
    // focus moves below, so holding an arrow keeps the focus moving.
    if (!repeat) Input::of(*engine_).setKey(k, down);
    UiInput* ui = engine_->system<UiInput>();
    const bool navigating = ui && ui->menuNavigation;
    if (!repeat)
        for (const DriveBinding& d : kDrive)
            if (d.key == k) DrivingControls::of(*engine_).keyChanged(d.drive, down);
    if (!down || !navigating) return;
    for (const FocusMove& m : kFocusMoves)
        if (m.key == k) {
            // Left/right adjust a focused scroll bar before they move on.
            if (m.direction.y == 0 && ui->adjustFocus(m.direction.x)) return;
            ui->moveFocus(m.direction);
        }
    // Reads Shift from the state set above, so Shift+Tab steps back and Tab alone steps forward.
    if (k == Key::Tab)
        ui->moveFocus(Input::of(*engine_).held(Key::Shift) ? glm::ivec2(-1, 0) : glm::ivec2(1, 0));
    if (k == Key::Enter && !repeat) ui->submitFocus();
}

// Asking may use up the key, so callers ask once per press and not on release. Without a local ad
// service the answer is false.
bool SdlInput::backTakenByCard() {
    auto* ads = AdServiceHost::as<LocalAdService>(*engine_);
    return ads && ads->back();
}

// Table keys go straight to the key state, not through key(), so the d-pad's Up does not also
// press the gas here. The switch then adds the button's own effect: X sets both Key::C and the
// handbrake.
void SdlInput::padButton(int button, bool down) {
    for (const PadKey& p : kPadKeys)
        if (p.button == button) Input::of(*engine_).setKey(p.key, down);
    UiInput* ui = engine_->system<UiInput>();
    DrivingControls& drive = DrivingControls::of(*engine_);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            if (down && ui) ui->submitFocus();
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            if (!down || !backTakenByCard()) Input::of(*engine_).setKey(Key::Escape, down);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            Input::of(*engine_).setKey(Key::P, down);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            drive.keyChanged(DriveKey::Handbrake, down);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            drive.keyChanged(DriveKey::Gear, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            // Like the arrow keys: no focus moves while the HUD drives.
            if (!down || !ui || !ui->menuNavigation) break;
            const glm::ivec2 dir = button == SDL_CONTROLLER_BUTTON_DPAD_UP     ? glm::ivec2(0, -1)
                                   : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? glm::ivec2(0, 1)
                                   : button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? glm::ivec2(-1, 0)
                                                                               : glm::ivec2(1, 0);
            // Sideways presses first try to adjust the focused element, and the focus moves only
            // if that declines. Vertical ones always move it.
            if (dir.y != 0 || !ui->adjustFocus(dir.x)) ui->moveFocus(dir);
            break;
        }
        default:
            break;
    }
}

void SdlInput::padAxis(int axis, float value) {
    DrivingControls& drive = DrivingControls::of(*engine_);
    // A small dead zone so a resting stick does not steer.
    const float v = std::abs(value) < 0.12f ? 0.0f : value;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) drive.setAxis(DriveAxis::Steer, v);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) drive.setAxis(DriveAxis::Gas, v);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) drive.setAxis(DriveAxis::Brake, v);
}

// Anything but Action::None is left for the caller to carry out; input events are fully dealt with
// here.
SdlInput::Action SdlInput::handle(const SDL_Event& e) {
    UiInput* ui = engine_->system<UiInput>();
    Input& input = Input::of(*engine_);
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return Action::FocusLost;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return Action::FocusGained;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Action::Resized;
            return Action::None;
        // Mobile systems report leaving and returning to the app this way, so both count as focus
        // changes.
        case SDL_APP_WILLENTERBACKGROUND:
            return Action::FocusLost;
        case SDL_APP_DIDENTERFOREGROUND:
            return Action::FocusGained;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && (e.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN ||
                         e.key.keysym.scancode == SDL_SCANCODE_F12))
                return Action::Screenshot;
            // Repeats are excluded, or holding F11 would keep switching back and forth.
            if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
                return Action::ToggleFullscreen;
            key(e.key.keysym.scancode, down, e.key.repeat != 0);
            return Action::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // SDL also sends touches as made-up mouse events, and letting them in would count each
            // finger twice. `which` lies at the same place in motion and button events, so one
            // test serves both.
            if (e.button.which == SDL_TOUCH_MOUSEID) return Action::None;  // fingers come below
            // Mouse positions come in window points. With pixel scale 2, frame origin (100, 0) and
            // frame scale 0.5, (300, 200) becomes (600, 400) in the drawable and (250, 200) in the
            // frame.
            const glm::vec2 p = toFrame(e.type == SDL_MOUSEMOTION
                                            ? glm::vec2(e.motion.x, e.motion.y) * pixelScale_
                                            : glm::vec2(e.button.x, e.button.y) * pixelScale_);
            input.pointerMoved(p, p - lastPointer_, frameHeight_);
            lastPointer_ = p;
            if (!ui) return Action::None;
            if (e.type == SDL_MOUSEMOTION) ui->pointerMove(kMousePointer, p);
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
                ui->pointerDown(kMousePointer, p);
            if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
                ui->pointerUp(kMousePointer, p);
            return Action::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions run from 0 to 1 across the window, so on a 1280x720 drawable (0.5,
            // 0.5) is (640, 360).
            const glm::vec2 p = toFrame(glm::vec2(e.tfinger.x, e.tfinger.y) * drawable_);
            const int id = fingerPointer(e.tfinger.fingerId);
            const bool first = id == kFirstFinger;
            // Only the finger with id 100 acts as the general pointer. Its movement is a
            // difference, so it is scaled but not shifted by the frame origin.
            if (first)
                input.pointerMoved(p,
                                   glm::vec2(e.tfinger.dx, e.tfinger.dy) * drawable_ * frameScale_,
                                   frameHeight_);
            if (ui) {
                if (e.type == SDL_FINGERDOWN) ui->pointerDown(id, p);
                if (e.type == SDL_FINGERMOTION) ui->pointerMove(id, p);
                if (e.type == SDL_FINGERUP) ui->pointerUp(id, p);
            }
            // Forgotten only after pointerUp, which needs the same id as the press.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return Action::None;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, but on removal it is an instance id, so the pad is
            // stored under its instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                Log::info(std::string("Game controller: ") + SDL_GameControllerName(pad));
            }
            return Action::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // Keeps a control held at the moment of unplugging from staying on. Driving inputs
                // held by other devices are let go too.
                DrivingControls::of(*engine_).releaseAll();
            }
            return Action::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return Action::None;
        case SDL_CONTROLLERAXISMOTION:
            // SDL axes span -32768 to 32767, so full right gives 1 and full left a hair below -1.
            // Triggers run from 0 to 1.
            padAxis(e.caxis.axis, float(e.caxis.value) / 32767.0f);
            return Action::None;
        default:
            return Action::None;
    }
}

}  // namespace platform
