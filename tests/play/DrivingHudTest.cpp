/*
 * Starts gameplay scenes with a HUD and checks that controls, speed, sound, gear and pause act on
 * the widgets, the car and the stored preferences together. A test stores preferences, calls
 * startScene(), which reads them, and where it needs a driving car calls untilRunning() to get
 * past the fly-in. It then acts through the controller, the HUD or input keys and reads the result
 * back. Key, axis and wheel changes are followed by a stepped frame, because that is when they
 * reach the game.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"
#include "startup/MusicScript.h"
#include "tests/play/HudFixture.h"

using namespace play_test;
using platform::ControllerType;

namespace {

// Equal levels, so a difference seen after nextLevel() comes from stored or kept state and not
// from the level data.
std::vector<ScriptableLevel> levels(int n) {
    std::vector<ScriptableLevel> out;
    for (int i = 0; i < n; ++i)
        out.push_back(parkingLevel(1));
    return out;
}

std::string sprite(const platform::Ref<platform::Image>& i) {
    return i.get()->sprite;
}

// Completes the running level and builds the next one in place.
void nextLevel(HudScene& s) {
    s.stayInBay(0);
    s.seconds(2.1);
    // The level has to be completed before this call. The scene object stays the same, so callers
    // go on using s.gm and s.hud afterwards.
    s.gm->Next();
    s.t.frames(1);
}

}  // namespace

// The preference decides three things at spawn: 0 gives touch buttons and a lock of 40, 1 gives
// the wheel and a lock of 55, and the chosen one of the two sprites gets its selected picture.
// Sprite names are compared letter by letter, so "SelectedBtnContrls" has to stay spelled as it
// is.
TEST(DrivingHud, StoredControlsSetLayoutSpritesAndSteeringLockAtSpawn) {
    const struct {
        int controls;
        float lock;
        ControllerType type;
        const char* btn;
        const char* wheel;
    } table[] = {
        {0, 40, ControllerType::TouchButtons, "SelectedBtnContrls", "SteeringControls"},
        {1, 55, ControllerType::SteeringWheel, "BtnControls", "SelectedSteeringControls"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.controls);
        HudScene s({levels(1)});
        s.t.prefs.setInt("controls", row.controls);
        s.startScene();
        EXPECT_FLOAT_EQ(s.carController().maxSteerAngle, row.lock);
        // The reset angle has to match the lock as well, or a later reset would bring back a
        // different one.
        EXPECT_FLOAT_EQ(s.carController().resetSteerAngle, row.lock);
        EXPECT_EQ(s.controls().controllerType, row.type);
        EXPECT_EQ(sprite(s.hud->ControlsBtn), row.btn);
        EXPECT_EQ(sprite(s.hud->ControlsWheel), row.wheel);
        EXPECT_EQ(s.hud->steeringWheel.get()->object().activeSelf(), row.controls == 1);
        EXPECT_EQ(s.hud->steerButtons.get()->activeSelf(), row.controls == 0);
    }
}

// SetControls() stores the choice and changes the layout at once, but the car keeps the lock it
// was spawned with. Switching in the middle of a level therefore never changes how far the wheels
// turn.
TEST(DrivingHud, SwitchingControlsChangesTheLayoutButTheLockOnlyAtTheNextStart) {
    HudScene s({levels(2)});
    s.t.prefs.setInt("controls", 0);
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    s.gm->SetControls(1);
    EXPECT_EQ(s.t.prefs.getInt("controls"), 1);
    EXPECT_EQ(s.controls().controllerType, ControllerType::SteeringWheel);
    EXPECT_EQ(sprite(s.hud->ControlsBtn), "BtnControls");
    EXPECT_EQ(sprite(s.hud->ControlsWheel), "SelectedSteeringControls");
    EXPECT_TRUE(s.hud->steeringWheel.get()->object().activeSelf());
    EXPECT_FALSE(s.hud->steerButtons.get()->activeSelf());
    EXPECT_FLOAT_EQ(s.carController().maxSteerAngle, 40);
    nextLevel(s);
    // The new level reads the stored 1, so the lock goes from 40 to 55. Choosing 0 below leaves it
    // at 55, because no further level has started.
    EXPECT_FLOAT_EQ(s.carController().maxSteerAngle, 55);
    s.gm->SetControls(0);
    EXPECT_EQ(s.t.prefs.getInt("controls"), 0);
    EXPECT_EQ(s.controls().controllerType, ControllerType::TouchButtons);
    EXPECT_FLOAT_EQ(s.carController().maxSteerAngle, 55);
}

TEST(DrivingHud, ChoosingControlsKeepsTheFirstTimePanelOpen) {
    HudScene s({levels(1)});
    // The fixture's own dressing is copied first and called from the new function, which adds to
    // it. Calling s.dress from inside the new function would make it call itself.
    auto dressHud = s.dress;
    s.dress = [&](GameplayManager& g) {
        dressHud(g);
        GameObject& panel = s.t.engine.createObject("controlSelectionPanel");
        // Starts hidden, so finding it active after the fly-in proves that the controller opened
        // it.
        panel.setActive(false);
        g.controlSelectionPanel = panel.ref();
    };
    s.startScene();
    s.untilRunning();
    GameObject& panel = *s.gm->controlSelectionPanel.get();
    ASSERT_TRUE(panel.activeSelf()) << "first time on level 1";
    s.gm->SetControls(0);
    // Waits long enough for a delayed hide to show up too: the choice itself must not close the
    // panel, neither at once nor some seconds later. hidecontrolPanel() does close it.
    s.seconds(7);
    EXPECT_TRUE(panel.activeSelf());
    s.gm->hidecontrolPanel();
    EXPECT_FALSE(panel.activeSelf());
}

TEST(DrivingHud, SteeringOnlyModeHidesPedalsAndBrakesWhenTheWheelIsReleased) {
    // One list of levels per mode, counted from 0, so mode 4 needs five lists.
    std::vector<std::vector<ScriptableLevel>> modes(5, levels(1));
    HudScene s(modes, 4);
    // Stored 0 asks for touch buttons. The mode overrides it: the controller type below is still
    // the steering wheel.
    s.t.prefs.setInt("controls", 0);
    s.startScene();
    EXPECT_TRUE(s.gm->onlysteeringwheelcontrol);
    EXPECT_FALSE(s.hud->GasBrake.get()->activeSelf());
    EXPECT_FALSE(s.hud->ControlsSelection.get()->activeSelf());
    EXPECT_TRUE(s.controls().steeringWheelOnly);
    EXPECT_EQ(s.controls().controllerType, ControllerType::SteeringWheel);
    s.t.frames(1);
    // No forced brake before the fly-in ends: it would reverse the car.
    EXPECT_FLOAT_EQ(s.controls().brakeInput, 0.0f);
    s.untilRunning();
    s.t.frames(1);
    // With the level running and nobody holding the wheel, the brake is fully on. Pressing the
    // wheel takes it to 0 and releasing it brings it back to 1, in each case one frame later.
    EXPECT_FLOAT_EQ(s.controls().brakeInput, 1.0f);
    auto& wheel = *s.hud->steeringWheel.get();
    wheel.press();
    s.t.frames(1);
    EXPECT_FLOAT_EQ(s.controls().brakeInput, 0.0f);
    wheel.release();
    s.t.frames(1);
    EXPECT_FLOAT_EQ(s.controls().brakeInput, 1.0f);
    s.seconds(2.1);
    // Letting go of the wheel brakes but must not lead to a gear change: after 2.1 s no
    // changetheGear call is waiting and the gear direction is still 0.
    EXPECT_FALSE(s.hud->isInvoking("changetheGear"));
    EXPECT_EQ(s.gm->gearBtn1.get()->gearDirection(), 0);
    EXPECT_TRUE(s.controls().steeringWheelOnly);
}

// Keys and a pad hold the wheel too: throttle and steering keys drive mode 4.
TEST(DrivingHud, SteeringOnlyModeDrivesFromTheKeyboardAndPad) {
    std::vector<std::vector<ScriptableLevel>> modes(5, levels(1));
    HudScene s(modes, 4);
    s.startScene();
    s.untilRunning();
    s.seconds(2.1);
    using platform::DriveKey;
    const std::pair<DriveKey, bool> keys[] = {{DriveKey::Gas, true}, {DriveKey::Left, true}};
    for (auto [key, down] : keys) {
        // One key at a time, released again at the end of the round, so each has to lift the brake
        // by itself. Left alone also gives full throttle, since in this mode steering is enough to
        // drive.
        s.controls().keyChanged(key, down);
        s.t.frames(1);
        EXPECT_FLOAT_EQ(s.controls().brake(), 0.0f) << int(key);
        EXPECT_FLOAT_EQ(s.controls().throttle(), 1.0f) << int(key);
        s.controls().keyChanged(key, false);
    }
    // A steering axis away from zero counts as holding the wheel. Back at 0, with both keys up,
    // nothing is held and the brake returns.
    s.controls().setAxis(platform::DriveAxis::Steer, 0.5f);
    s.t.frames(1);
    EXPECT_FLOAT_EQ(s.controls().brake(), 0.0f);
    s.controls().setAxis(platform::DriveAxis::Steer, 0.0f);
    s.t.frames(1);
    EXPECT_FLOAT_EQ(s.controls().brake(), 1.0f) << "nothing held: the forced brake";
}

TEST(DrivingHud, StoredSpeedStepIsAppliedAgainAtTheNextFlyIn) {
    HudScene s({levels(2)});
    s.t.prefs.setInt("speed", 2);
    s.t.device.online = false;
    s.startScene();
    s.untilRunning();
    // Reads which of the three speed images are enabled, in order; step 2 gives {false, false,
    // true}.
    auto lit = [&] {
        std::vector<bool> out;
        for (auto& img : s.hud->speedXImages)
            out.push_back(img.get()->enabled());
        return out;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    // Lights all three by hand, so that only applying the stored step again at the next fly-in can
    // put the first two out.
    for (auto& img : s.hud->speedXImages)
        img.get()->setEnabled(true);
    nextLevel(s);
    s.untilRunning();
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s.t.prefs.getInt("speed"), 2);
    s.gm->speedControl(0);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.t.prefs.getInt("speed"), 0);
    // Step 3 is past the last image, 2. It has to be ignored as a whole: neither the images nor
    // the stored 0 change.
    s.gm->speedControl(3);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.t.prefs.getInt("speed"), 0);
}

TEST(DrivingHud, SoundAndMusicTogglesTwiceReturnVolumesAndStoredValues) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        HudScene s({levels(1)});
        // The music object is claimed as the persistent instance before the scene starts, because
        // the start takes the music source from it.
        auto& music = s.t.engine.createObject("MusicScript");
        // Neither of the volumes expected after the start (0.3 and 0), so a match there shows that
        // the scene set it.
        music.addComponent<platform::AudioSource>().volume = 0.5f;
        platform::PersistentInstance<parkline::MusicScript>::claim(
            music.addComponent<parkline::MusicScript>());
        s.t.prefs.setInt("sound", stored);
        s.t.prefs.setInt("music", stored);
        s.startScene();
        auto volumes = [&] {
            std::vector<float> v;
            for (auto& a : s.gm->sounds)
                v.push_back(a.get()->volume);
            v.push_back(s.gm->musics.get()->volume);
            return v;
        };
        // The stored values run opposite to a flag: 0 is on and 1 is off. Stored 0 gives sounds at
        // 1.0 and music at 0.3; stored 1 gives 0 for both.
        const float on = stored == 0 ? 1.0f : 0.0f;
        const std::vector<float> start = volumes();
        EXPECT_FLOAT_EQ(start.front(), on);
        EXPECT_FLOAT_EQ(start.back(), stored == 0 ? 0.3f : 0.0f);
        EXPECT_EQ(s.gm->sound, stored == 0);
        s.gm->SetSound();
        s.gm->SetMusic();
        EXPECT_EQ(s.t.prefs.getInt("sound"), 1 - stored);
        EXPECT_EQ(s.t.prefs.getInt("music"), 1 - stored);
        // Guards the last comparison: without a change in between, two toggles that do nothing
        // would pass as well.
        EXPECT_NE(volumes(), start);
        s.gm->SetSound();
        s.gm->SetMusic();
        EXPECT_EQ(s.t.prefs.getInt("sound"), stored);
        EXPECT_EQ(s.t.prefs.getInt("music"), stored);
        EXPECT_EQ(volumes(), start);
    }
}

// A claimed music object with no AudioSource leaves gm->musics empty. The music toggle must still
// store its value, the sound toggle must still silence the sounds, and the level must still get
// through its fly-in.
TEST(DrivingHud, MusicObjectWithoutSourceLeavesOnlyTheMusicSilent) {
    HudScene s({levels(1)});
    auto& music = s.t.engine.createObject("MusicScript");
    platform::PersistentInstance<parkline::MusicScript>::claim(
        music.addComponent<parkline::MusicScript>());
    s.startScene();
    EXPECT_FALSE(s.gm->musics);
    s.gm->SetMusic();
    EXPECT_EQ(s.t.prefs.getInt("music"), 1);
    s.gm->SetSound();
    EXPECT_EQ(s.t.prefs.getInt("sound"), 1);
    EXPECT_FLOAT_EQ(s.gm->sounds.front().get()->volume, 0.0f);
    s.untilRunning();
    EXPECT_EQ(s.gm->phase(), parkline::LevelPhase::Running);
}

TEST(DrivingHud, DriveHintShowsExactlyInReverse) {
    HudScene s({levels(1)});
    s.startScene();
    s.untilRunning();
    // Gear 1 is reverse and 0 is drive. Going 1, 0, 1 shows that the hint appears, goes away and
    // can come back.
    for (int gear : {1, 0, 1}) {
        s.gm->gearBtn.get()->ChangeGear(gear);
        s.gm->CheckParkingGear();
        EXPECT_EQ(s.hud->DriveBtnTut.get()->activeSelf(), gear == 1);
    }
}

TEST(DrivingHud, HideArrowsHidesTheCurrentBaysArrow) {
    HudScene s({levels(1)});
    s.startScene();
    s.untilRunning();
    GameObject& a0 = s.t.engine.createObject("arrow0");
    GameObject& a1 = s.t.engine.createObject("arrow1");
    // Set after the start, so these two objects are the level's arrows. No bay is done yet, so the
    // current bay is index 0 and arrow1 must stay.
    s.running->Arrows = {a0.ref(), a1.ref()};
    s.gm->HideArrows();
    EXPECT_FALSE(a0.activeSelf());
    EXPECT_TRUE(a1.activeSelf());
}

// The gear from the button, the G key or a pad shows on the D / R display;
// a fresh level shows drive.
TEST(DrivingHud, GearDisplayFollowsTheSelectedGear) {
    HudScene s({levels(1)});
    s.startScene();
    // Selected means both green and scaled to 1.5, so a label with only one of the two changed
    // does not count.
    auto selected = [&](const char* name) {
        auto* t = s.find(name)->getComponent<platform::Text>();
        return t->color == glm::vec4(0, 1, 0, 1) && t->object().localScale().x == 1.5f;
    };
    EXPECT_TRUE(selected("DText"));
    EXPECT_FALSE(selected("RevText"));
    s.controls().keyChanged(platform::DriveKey::Gear, true);
    s.t.frames(1);
    EXPECT_TRUE(selected("RevText"));
    EXPECT_FALSE(selected("DText"));
    EXPECT_TRUE(s.shown("revButton"));
    EXPECT_FALSE(s.shown("DButton"));
    EXPECT_TRUE(s.shown("DriveBtnTut"));
    // The key is released before the second press so that it counts as a new one. Each press flips
    // the gear: drive to reverse above, back to drive here.
    s.controls().keyChanged(platform::DriveKey::Gear, false);
    s.controls().keyChanged(platform::DriveKey::Gear, true);
    s.t.frames(1);
    EXPECT_TRUE(selected("DText"));
    EXPECT_FALSE(s.shown("revButton"));
}

// Escape, P and a pad's Start (P) pause and resume; while driving the arrow
// keys never move the UI focus.
TEST(DrivingHud, PauseKeysAndNoFocusRingWhileDriving) {
    HudScene s({levels(1)});
    auto& ui = s.t.engine.addSystem<platform::UiInput>(s.t.engine);
    auto& input = platform::Input::of(s.t.engine);
    s.startScene();
    s.untilRunning();
    s.t.frames(1);
    EXPECT_FALSE(ui.menuNavigation);
    for (platform::Key key : {platform::Key::Escape, platform::Key::P}) {
        input.setKey(key, true);
        s.t.frames(1);
        // Released right after its frame, so that the next setKey(key, true) is a fresh press and
        // resumes the game.
        input.setKey(key, false);
        EXPECT_TRUE(s.gm->GamePaused) << int(key);
        EXPECT_TRUE(s.shown("PausePanel"));
        // The pause shows in the frame that sees the key; the switch of the arrow keys to the menu
        // is checked after one more frame. The same holds for resuming.
        s.t.frames(1);
        EXPECT_TRUE(ui.menuNavigation) << "the pause panel takes the arrows";
        input.setKey(key, true);
        s.t.frames(1);
        input.setKey(key, false);
        EXPECT_FALSE(s.gm->GamePaused) << int(key);
        EXPECT_FALSE(s.shown("PausePanel"));
        s.t.frames(1);
        EXPECT_FALSE(ui.menuNavigation);
    }
}

TEST(DrivingHud, PausePanelOffersHardModeOnceOpenAndTheTruckRelease) {
    struct Case {
        int mode, hardOpen;
        bool hardShown, releaseShown;
    };
    for (const Case& k :
         {Case{0, 0, false, false}, Case{0, 1, true, false}, Case{2, 0, false, true}}) {
        SCOPED_TRACE(k.mode);
        HudScene s(std::vector<std::vector<ScriptableLevel>>(3, levels(5)), k.mode, 5);
        // "mode2" set to 1 opens the hard mode. In mode 0 that value alone decides whether its
        // button shows; the truck's release button shows in the mode 2 case.
        s.t.prefs.setInt("mode2", k.hardOpen);
        s.startScene();
        s.untilRunning();
        s.hud->pauseGame();
        EXPECT_EQ(s.shown("LoadMode2Button"), k.hardShown);
        EXPECT_EQ(s.shown("ReleaseTruckButton"), k.releaseShown);
    }
}
