/*
 * Feeds hand-made SDL events to SdlInput and checks where they arrive: in the driving controls,
 * the input state, the menu focus or the action returned to the caller. The fixture supplies a HUD
 * with a wheel and a pedal. Key presses are visible as soon as handle() returns, while the touch
 * and mouse button tests run a frame before they look. The back key test builds its own engine,
 * because it needs an advertisement service.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ads/AdServiceHost.h"
#include "platform/ads/LocalAdService.h"
#include "platform/input/Input.h"
#include "platform/input/TouchDriveLink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/window/SdlInput.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Everything but type and scancode stays zero, so the event also counts as a fresh press and not
// as a key repeat.
SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// SDL gives finger positions as fractions of the window, so pixels are divided by the screen size:
// x = 640 of 1280 becomes 0.5.
SDL_Event finger(Uint32 type, SDL_FingerID id, glm::vec2 px, glm::vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / screen.x;
    e.tfinger.y = px.y / screen.y;
    return e;
}

// A HUD with a wheel (left) and a gas pedal (right) on a 1280x720 screen,
// canvas units = 1.5 screen pixels.
struct InputFixture : ::testing::Test {
    // Declared before `sdl`, so the engine outlives the input object that was built on it.
    TestEngine t;
    const glm::vec2 screen{1280, 720};
    UiInput* ui = nullptr;
    std::unique_ptr<SdlInput> sdl;
    GameObject* wheel = nullptr;
    GameObject* gas = nullptr;

    void SetUp() override {
        t.device.setResolution(1280, 720, false);
        ui = &t.engine.addSystem<UiInput>(t.engine);
        sdl = std::make_unique<SdlInput>(t.engine);
        sdl->setDrawableSize(screen);
        GameObject& canvas = t.engine.createObject("HUD");
        canvas.addComponent<UiCanvas>();
        // Both anchors sit at the canvas's corner, so positions count from there in canvas units,
        // and px() can turn the same numbers into pixels for the events.
        auto element = [&](const char* name, glm::vec2 pos, glm::vec2 size) -> GameObject& {
            GameObject& o = t.engine.createObject(name, &canvas);
            o.addComponent<UiRect>(glm::vec2(0), glm::vec2(0), size);
            o.setLocalPosition({pos, 0});
            o.addComponent<Image>();
            return o;
        };
        wheel = &element("steeringWheel", {300, 800}, {400, 400});
        gas = &element("acceleration", {1700, 800}, {200, 300});
        GameObject& controls = t.engine.createObject("Controls", &canvas);
        TouchDriveLink::attach(controls, wheel, gas, nullptr);
        // Gives the new components a frame to start before a test sends its first event.
        t.frames(1);
    }
    // One pixel spans 1.5 canvas units, so the pedal at (1700, 800) is found near pixel (1133,
    // 533).
    glm::vec2 px(glm::vec2 canvasUnits) const { return canvasUnits * (2.0f / 3.0f); }
};

}  // namespace

// Each finger keeps its own id from down to up. The moving finger 7 turns the wheel while finger 9
// rests on the pedal, and neither may disturb the other.
TEST_F(InputFixture, FingersSteerAndPressThePedalTogether) {
    DrivingControls& drive = DrivingControls::of(t.engine);
    drive.controllerType = ControllerType::SteeringWheel;
    const glm::vec2 centre = px({300, 800});
    // The wheel is 400 units wide, about 267 pixels, so a finger 100 pixels from the centre is
    // still on it. Going from above the centre to its right makes the turn.
    sdl->handle(finger(SDL_FINGERDOWN, 7, centre + glm::vec2(0, -100), screen));
    sdl->handle(finger(SDL_FINGERDOWN, 9, px({1700, 800}), screen));
    sdl->handle(finger(SDL_FINGERMOTION, 7, centre + glm::vec2(100, 0), screen));  // a quarter turn
    t.frames(1);
    EXPECT_TRUE(drive.wheel.held);
    EXPECT_GT(drive.steer(), 0.2f);
    EXPECT_EQ(drive.throttle(), 1.0f);
    sdl->handle(finger(SDL_FINGERUP, 9, px({1700, 800}), screen));
    sdl->handle(finger(SDL_FINGERUP, 7, centre + glm::vec2(100, 0), screen));
    t.frames(1);
    EXPECT_FALSE(drive.wheel.held);
    EXPECT_EQ(drive.throttle(), 0.0f);
    // The wheel needs time to return, so steering is checked only after these frames, and then for
    // exactly 0.
    t.frames(60);  // springs back
    EXPECT_EQ(drive.steer(), 0.0f);
}

TEST_F(InputFixture, KeysDriveAndFeedTheInputState) {
    DrivingControls& drive = DrivingControls::of(t.engine);
    Input& input = Input::of(t.engine);
    sdl->handle(keyEvent(SDL_SCANCODE_UP, true));
    sdl->handle(keyEvent(SDL_SCANCODE_A, true));
    // No frame has run since the events, so the keys must act at once.
    EXPECT_EQ(drive.throttle(), 1.0f);
    EXPECT_EQ(drive.steer(), -1.0f);
    EXPECT_TRUE(input.pressed(Key::Up));
    EXPECT_EQ(input.axis("Vertical"), 1.0f);
    EXPECT_EQ(input.axis("Horizontal"), -1.0f);
    t.frames(1);
    EXPECT_FALSE(input.pressed(Key::Up));  // only in the frame it went down
    EXPECT_TRUE(input.held(Key::Up));
    // While the HUD drives, the arrows move no menu focus.
    EXPECT_EQ(ui->focused(), nullptr);
    // The keys are let go one by one; each must clear its own control.
    sdl->handle(keyEvent(SDL_SCANCODE_UP, false));
    sdl->handle(keyEvent(SDL_SCANCODE_A, false));
    EXPECT_EQ(drive.throttle(), 0.0f);
    EXPECT_EQ(drive.steer(), 0.0f);
}

// A pad's d-pad moves the menu focus only where the arrow keys would.
TEST_F(InputFixture, ThePadsDirectionsMoveNoFocusWhileTheHudDrives) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    // The same event is sent twice and only this flag differs. The second send shows that the
    // button does work, so the first was held back by the flag.
    ui->menuNavigation = false;
    sdl->handle(e);
    EXPECT_EQ(ui->focused(), nullptr);
    ui->menuNavigation = true;
    sdl->handle(e);
    EXPECT_NE(ui->focused(), nullptr);
}

TEST_F(InputFixture, MouseMovementIsTheMouseAxisAndWindowEventsComeBack) {
    Input& input = Input::of(t.engine);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 100;
    // This first event only sets a starting position. The frame after it clears whatever movement
    // it caused, so that the next event counts from x = 100.
    sdl->handle(m);
    t.frames(1);
    m.motion.x = 148;  // 48 px right on a 720-line screen
    sdl->handle(m);
    // 48 pixels times 1.5 times 0.1 gives 7.2.
    EXPECT_NEAR(input.axis("Mouse X"), 48 * 1.5f * 0.1f, 1e-4f);
    // The axis holds the movement of one frame, so it falls back to 0 when the mouse rests.
    t.frames(1);
    EXPECT_EQ(input.axis("Mouse X"), 0.0f);

    // Some events are not for the game's input but for whoever runs the window, and handle()
    // reports them through its return value.
    EXPECT_EQ(sdl->handle(keyEvent(SDL_SCANCODE_PRINTSCREEN, true)), SdlInput::Action::Screenshot);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(sdl->handle(w), SdlInput::Action::FocusLost);
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(sdl->handle(q), SdlInput::Action::Quit);
}

TEST_F(InputFixture, PointersLandInAFrameDrawnSmallerThanTheWindow) {
    // The game draws at 640x360, scaled twice to the 1280x720 window.
    DrivingControls& drive = DrivingControls::of(t.engine);
    t.device.setRenderResolution(640, 360, false);
    // Halves window positions: the pedal's pixel (1133, 533) becomes about (566, 266) in the
    // 640x360 frame. Unscaled it would lie outside the frame and miss the pedal.
    sdl->setFrameView(glm::vec2(0.0f), glm::vec2(0.5f), 360.0f);
    const glm::vec2 window = px({1700, 800});  // the pedal on the window
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = int(window.x);
    m.button.y = int(window.y);
    sdl->handle(m);
    t.frames(1);
    EXPECT_EQ(drive.throttle(), 1.0f);
    // Reuses the event, so the button is released at the place where it was pressed.
    m.type = SDL_MOUSEBUTTONUP;
    sdl->handle(m);
    t.frames(1);
    EXPECT_EQ(drive.throttle(), 0.0f);
}

TEST_F(InputFixture, ArrowsAndEnterWorkMenusWhenNothingDrives) {
    // The driving HUD goes away; a menu of two buttons, left and right.
    t.engine.findAny("Controls")->setActive(false);
    // Wheel and pedal are children of the HUD, not of "Controls", so they have to be hidden
    // separately.
    wheel->setActive(false);
    gas->setActive(false);
    GameObject& canvas = *t.engine.findAny("HUD");
    // The click handlers keep a reference to this list, so they must not be called after the test
    // body ends.
    std::vector<std::string> clicked;
    for (float x : {0.3f, 0.7f}) {
        GameObject& b = t.engine.createObject(x < 0.5f ? "Garage" : "Play", &canvas);
        b.addComponent<UiRect>(glm::vec2(x, 0.5f), glm::vec2(x, 0.5f), glm::vec2(300, 120));
        b.addComponent<Image>();
        b.addComponent<Button>().onClick([&clicked, &b] { clicked.push_back(b.name()); });
    }
    // With no focus yet, the first arrow press only picks a button; the next one moves on from
    // there.
    sdl->handle(keyEvent(SDL_SCANCODE_DOWN, true));
    ASSERT_NE(ui->focused(), nullptr);
    EXPECT_EQ(ui->focused()->name(), "Garage");
    sdl->handle(keyEvent(SDL_SCANCODE_RIGHT, true));
    EXPECT_EQ(ui->focused()->name(), "Play");
    // Exactly one entry is expected, so Enter must click the focused button once and leave the
    // other alone.
    sdl->handle(keyEvent(SDL_SCANCODE_RETURN, true));
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

// The back key (Escape, the phone's back key, the pad's B) belongs to an
// advertisement card while one is up: it closes the card once its close
// button shows and never reaches the scene under it.
TEST(InputBack, AnAdCardTakesTheBackKeyAndClosesOnceItMay) {
    TestEngine t;
    LocalAdConfig config;
    config.closeAfter = 3;
    // The host takes ownership of the service. The cast gets back the concrete type, which the
    // test needs for cardShown().
    auto& ads = dynamic_cast<LocalAdService&>(
        AdServiceHost::install(t.engine, std::make_unique<LocalAdService>(t.engine, config)));
    SdlInput sdl(t.engine);
    t.engine.setBuildList({{"a", [](Engine& e) { e.createObject("a"); }}});
    t.engine.loadSceneNow("a");
    ads.initialise("test", true);
    t.frames(1);
    ads.load(AdKind::Interstitial, {});
    t.frames(1);
    int closed = 0;
    struct Owner : Component {};
    AdShowListener l;
    l.owner = t.engine.createObject("owner").addComponent<Owner>().ref();
    l.closed = [&] { ++closed; };
    ads.show(AdKind::Interstitial, l);
    t.frames(2);
    ASSERT_TRUE(ads.cardShown());
    Input& input = Input::of(t.engine);
    // Presses and releases Escape or the pad's B and tells whether the scene's input saw the
    // press. It has to look before the frame runs, because `pressed` holds only in the frame the
    // key went down.
    auto back = [&](bool pad) {
        SDL_Event e{};
        if (pad) {
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
        } else {
            e = keyEvent(SDL_SCANCODE_ESCAPE, true);
        }
        sdl.handle(e);
        const bool reached = input.pressed(Key::Escape);
        e.type = pad ? SDL_CONTROLLERBUTTONUP : SDL_KEYUP;
        sdl.handle(e);
        t.frames(1);
        return reached;
    };
    EXPECT_FALSE(back(false)) << "the scene under the card heard it";
    EXPECT_TRUE(ads.cardShown()) << "closed before its close button showed";
    // 3 * 60 frames make up the 3 seconds of `closeAfter` at 60 frames a second, on top of the few
    // already run since the card came up.
    t.frames(3 * 60);
    // This press closes the card and is still kept from the scene; otherwise one press would also
    // act on what lies below.
    EXPECT_FALSE(back(true));
    EXPECT_FALSE(ads.cardShown());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(back(false)) << "with no card up the scene gets its key";
}
