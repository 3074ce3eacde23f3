#include "content/HudContent.h"

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "content/GameScene.h"
#include "content/SteeringDialLink.h"
#include "platform/anim/AnimController.h"
#include "platform/camera/FollowCamera.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/SteeringDial.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/GearButton.h"
#include "platform/vehicle/PedalControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "play/CameraRotate.h"
#include "play/GameplayCameras.h"
#include "play/GameplayManager.h"
#include "play/HudControls.h"
#include "play/ImageFadeClip.h"
#include "play/PlayerScript.h"
#include "play/SensorScript.h"
#include "play/fadingobject.h"
#include "world/lookat2d.h"

namespace parkline {

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Image;
using platform::UiGrid;
using platform::UiPlace;
using K = platform::UiKit;
using ObjectRef = platform::Ref<GameObject>;
using Pedal = platform::PedalControl::Kind;

// Sensor volume ahead of (or behind) the car: how far it reaches and how
// much wider than the car it is.
constexpr float kSensorReach = 2.4f;
constexpr float kSensorMargin = 0.6f;
constexpr float kSensorHeight = 1.2f;
// See-through volume between the camera and the car.
constexpr glm::vec3 kFadeCenter{0, 0.5f, 3.0f};
constexpr glm::vec3 kFadeSize{2.5f, 3.0f, 5.0f};
// The target pointer fades when the camera is this close to its goal.
constexpr float kPointerFadeDistance = 14.0f;
// Hold controls while pressed.
constexpr float kPressedScale = 0.92f;
const glm::vec4 kPressedTint{0.72f, 0.72f, 0.72f, 1};
const glm::vec4 kIdleTint{1, 1, 1, 1};
// Border of the parking view's frame, canvas units.
constexpr float kFrameWidth = 8.0f;
// The parking camera draws over the main one, and sees the car's bumper.
constexpr int kParkingViewDepth = 1;
constexpr float kParkingViewNear = 0.05f;
// How much of the obstacle between camera and car still shows.
constexpr float kSeeThroughAlpha = 0.3f;
// The drag area's canvas lies under the HUD's.
constexpr int kUnderHud = -1;
// The round buttons' row along the top right, right to left.
constexpr glm::vec2 kTopRight{-80, 80};
constexpr float kRoundStep = 140;
// The view buttons are a little smaller than the top row's.
constexpr float kViewButton = HudContent::roundButton - 10;
// D and R sit this far in from the gear panel's top and bottom edges.
constexpr float kGearMarkInset = 42;
constexpr float kGearText = 40;
// The highlight under the chosen speed step.
constexpr glm::vec4 kSpeedMark{1, 0.8f, 0.1f, 1};
// A tutorial hint: the card, its line of text and the text's size.
constexpr glm::vec2 kHintCard{400, 110};
constexpr glm::vec2 kHintLine{280, 100};
constexpr float kHintText = 32;
// The proximity sensor starts this far past the bumper.
constexpr float kSensorGap = 0.1f;

// Place `k` of the round buttons' top row, from the right.
UiPlace topRight(int k) {
    return UiPlace::centred({1, 0}, kTopRight - glm::vec2(kRoundStep * float(k), 0),
                            glm::vec2(HudContent::roundButton));
}

template <class T>
platform::Ref<T> refOf(T& c) {
    return c.template ref<T>();
}

// A picture showing the sprite of its own name.
Image& named(Engine& e, GameObject& parent, const std::string& name, const UiPlace& place) {
    return K::picture(e, parent, name, place, {name});
}

// A button drawn as the sprite of its own name.
platform::Button& iconButton(Engine& e, GameObject& parent, const std::string& name,
                             const UiPlace& place, std::function<void()> onClick) {
    return K::button(e, parent, name, place, {name}, std::move(onClick));
}

// A hold control of the package: pressed while a finger is on it.
platform::PedalControl& holdControl(GameObject& o, Pedal kind) {
    auto& pedal = o.addComponent<platform::PedalControl>(kind);
    auto& area = o.addComponent<platform::PressArea>();
    // Pressed look: pushed in and a little darker while held.
    auto look = [o = o.ref()](bool down) {
        if (GameObject* g = o.get()) {
            g->setLocalScale(glm::vec3(down ? kPressedScale : 1.0f));
            if (auto* img = g->getComponent<Image>()) img->color = down ? kPressedTint : kIdleTint;
        }
    };
    area.onPress = [p = refOf(pedal), look] {
        if (auto* x = p.get()) x->press();
        look(true);
    };
    area.onRelease = [p = refOf(pedal), look] {
        if (auto* x = p.get()) x->release();
        look(false);
    };
    return pedal;
}

// The gear button flips drive and reverse, shows the gear and the hint.
void flipGear(const platform::Ref<GameplayManager>& g) {
    GameplayManager* x = g.get();
    platform::GearButton* b = x ? x->gearBtn.get() : nullptr;
    if (!b) return;
    const int next = 1 - b->gearDirection();
    b->ChangeGear(next);
    if (auto* h = x->hud()) h->showGear(next == 1);
    x->CheckParkingGear();
}

void buildTopBar(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud,
                 std::map<std::string_view, GameObject*>& entry) {
    // 0: pause; the pause panel opens with it.
    entry["PauseButton"] =
        &iconButton(e, canvas, "PauseButton", topRight(0), K::call(hud, &HudControls::pauseGame))
             .object();

    // 1: hits left, with the hit indicator.
    GameObject& hits =
        K::picture(e, canvas, "HitsPanel", UiPlace::centred({0, 0}, {170, 80}, {300, 110}),
                   {"rounded", {0, 0, 0, 0.55f}})
            .object();
    gm.HitsText = refOf(
        K::words(e, hits, "HitsText", UiPlace::centred({0.7f, 0.5f}, {0, 0}, {120, 90}), "0", 60));
    gm.crashAnim = K::picture(e, hits, "crashAnim",
                              UiPlace::centred({0.25f, 0.5f}, {0, 0}, {90, 90}), {"crashIndicator"})
                       .object()
                       .ref();
    entry["HitsPanel"] = &hits;

    // 2: level number.
    GameObject& level =
        K::picture(e, canvas, "LevelPanel", UiPlace::centred({0.5f, 0}, {0, 70}, {360, 90}),
                   {"rounded", {0, 0, 0, 0.45f}})
            .object();
    K::words(e, level, "LevelLabel", UiPlace::centred({0.36f, 0.5f}, {0, 0}, {200, 80}), "LEVEL",
             40);
    gm.LevelNo = refOf(
        K::words(e, level, "LevelNo", UiPlace::centred({0.75f, 0.5f}, {0, 0}, {120, 90}), "1", 56));
    entry["LevelPanel"] = &level;
}

// The driving layer over the whole screen: the package's controls, the
// layout chooser and the audio toggles (the views join it later).
GameObject& buildControls(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    GameObject& controls = K::element(e, canvas, "Controls", UiPlace::fill());
    GameObject& pedals =
        K::element(e, controls, "GasBrake", UiPlace::centred({1, 1}, {-260, -200}, {420, 300}));
    hud.GasBrake = pedals.ref();
    const std::tuple<const char*, UiPlace, Pedal, platform::Ref<platform::PedalControl>*>
        pedalSet[] = {{"acceleration", UiPlace::centred({0.78f, 0.5f}, {0, 0}, {140, 280}),
                       Pedal::Gas, &hud.acceleration},
                      {"brake", UiPlace::centred({0.27f, 0.62f}, {0, 0}, {180, 150}), Pedal::Brake,
                       &hud.brake}};
    for (const auto& [name, place, kind, slot] : pedalSet)
        *slot = refOf(holdControl(named(e, pedals, name, place).object(), kind));

    auto& dial =
        K::dial(e, controls, "steeringWheel", UiPlace::centred({0, 1}, {240, -200}, {320, 320}),
                {"steeringWheel"}, platform::DrivingControls::of(e).wheel.maxAngle);
    GameObject& wheel = dial.object();
    auto& steer = wheel.addComponent<platform::SteeringWheelControl>();
    auto& link = wheel.addComponent<SteeringDialLink>();
    link.dial = refOf(dial);
    link.wheel = refOf(steer);
    hud.steeringWheel = refOf(steer);

    GameObject& chooser = K::element(e, controls, "ControlsSelection",
                                     UiPlace::centred({0.5f, 1}, {0, -65}, {240, 90}));
    hud.ControlsSelection = chooser.ref();
    const std::pair<const char*, platform::Ref<Image>*> choices[] = {
        {"ControlsBtn", &hud.ControlsBtn}, {"ControlsWheel", &hud.ControlsWheel}};
    const auto choiceRow =
        UiGrid::row(UiPlace::centred({0.25f, 0.5f}, {0, 0}, {105, 80}), {{0.5f, 0}, {}});
    for (int c = 0; c < std::ssize(choices); ++c) {
        auto [name, slot] = choices[c];
        auto& b = K::button(e, chooser, name, choiceRow.at(c), {},
                            K::call(gm, &GameplayManager::SetControls, c));
        *slot = refOf(*b.object().getComponent<Image>());
    }

    // The touch-button layout: left and right where the wheel sits.
    GameObject& group =
        K::element(e, controls, "steerButtons", UiPlace::centred({0, 1}, {260, -200}, {460, 220}));
    const std::pair<const char*, Pedal> sides[] = {{"leftButton", Pedal::Left},
                                                   {"rightButton", Pedal::Right}};
    const auto sideRow =
        UiGrid::row(UiPlace::centred({0.25f, 0.5f}, {0, 0}, {200, 200}), {{0.5f, 0}, {}});
    for (int i = 0; i < std::ssize(sides); ++i)
        holdControl(named(e, group, sides[i].first, sideRow.at(i)).object(), sides[i].second);
    hud.steerButtons = group.ref();

    // The sound and music toggles, top right beside the hazard button.
    using Toggle = void (GameplayManager::*)();
    const std::tuple<const char*, Toggle, platform::Ref<Image>*> toggles[] = {
        {"SoundButton", &GameplayManager::SetSound, &hud.SoundButton},
        {"MusicButton", &GameplayManager::SetMusic, &hud.MusicButton}};
    const auto toggleRow = UiGrid::row(topRight(2), {{}, {-kRoundStep, 0}});
    for (int i = 0; i < std::ssize(toggles); ++i) {
        auto [name, toggle, slot] = toggles[i];
        auto& b = K::button(e, controls, name, toggleRow.at(i), {}, K::call(gm, toggle));
        *slot = refOf(*b.object().getComponent<Image>());
    }
    return controls;
}

// The gear selector and its D / R display.
GameObject& buildGear(Engine& e, GameObject& canvas, GameplayManager& gm) {
    GameObject& gear =
        K::element(e, canvas, "GearPanel", UiPlace::centred({1, 1}, {-620, -200}, {160, 260}));
    auto& selector =
        iconButton(e, gear, "gearBtn", UiPlace::centred({0.5f, 0.5f}, {0, 0}, {150, 250}),
                   [g = refOf(gm)] { flipGear(g); });
    gm.gearBtn = refOf(selector.object().addComponent<platform::GearButton>());
    GameObject& second =
        K::element(e, gear, "gearBtn1", UiPlace::centred({0.5f, 0.5f}, {0, 0}, {1, 1}));
    second.setActive(false);
    gm.gearBtn1 = refOf(second.addComponent<platform::GearButton>());
    // The selector under the marks takes the press.
    const K::Look glow{"rounded", {0.2f, 0.9f, 0.3f, 0.35f}, false};
    for (auto [name, at, slot] : {std::tuple{"DButton", glm::vec2(0.5f, 0), &gm.DButton},
                                  std::tuple{"revButton", glm::vec2(0.5f, 1), &gm.revButton}}) {
        GameObject& mark =
            K::picture(
                e, gear, name,
                UiPlace::centred(at, {0, at.y == 0 ? kGearMarkInset : -kGearMarkInset}, {110, 64}),
                glow)
                .object();
        mark.setActive(false);
        *slot = mark.ref();
    }
    gm.RevText = refOf(K::words(e, gear, "RevText",
                                UiPlace::centred({0.5f, 1}, {0, -kGearMarkInset}, {60, 60}), "R",
                                kGearText));
    gm.DText =
        refOf(K::words(e, gear, "DText", UiPlace::centred({0.5f, 0}, {0, kGearMarkInset}, {60, 60}),
                       "D", kGearText));
    return gear;
}

// Speed steps 0, 1, 2, each with its highlight (the step's highlight is
// its image being enabled).
GameObject& buildSpeedSteps(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    GameObject& speed =
        K::element(e, canvas, "speedButtons", UiPlace::centred({0, 0}, {200, 200}, {360, 100}));
    hud.speedButtons = speed.ref();
    const auto steps =
        UiGrid::row(UiPlace::centred({0.17f, 0.5f}, {0, 0}, {110, 90}), {{0.33f, 0}, {}});
    const int count = static_cast<int>(hud.speedXImages.size());
    K::list("speed", steps, count,
            [&](const std::string& name, const UiPlace& place, int i) -> Image& {
                auto& b = K::captionButton(e, speed, name, place, HudContent::buttonFace,
                                           std::to_string(i + 1) + "x", HudContent::buttonText,
                                           K::call(gm, &GameplayManager::speedControl, i));
                Image& mark =
                    K::picture(e, b.object(), K::entryName("speedXImage", i),
                               UiPlace::centred({0.5f, 1}, {0, -6}, {100, 12}), {"", kSpeedMark});
                mark.setEnabled(false);
                hud.speedXImages[size_t(i)] = refOf(mark);
                return mark;
            });
    return speed;
}

void buildHints(Engine& e, GameObject& canvas, GameplayManager& gm, HudControls& hud) {
    gm.BrakeTutBtn =
        HudContent::hint(e, canvas, "BrakeTutBtn", {1, 1}, {-380, -430}, "Brake to stop").ref();
    // Tapping the parking hint puts it away with the current bay's arrow.
    GameObject& parkHint =
        HudContent::hint(e, canvas, "ParkTutBtn", {0.5f, 0}, {0, 480}, "Park inside the lines");
    parkHint.addComponent<platform::Button>().onClick([g = refOf(gm), h = parkHint.ref()] {
        if (auto* x = g.get()) x->HideArrows();
        if (GameObject* o = h.get()) o->setActive(false);
    });
    gm.ParkTutBtn = parkHint.ref();
    hud.DriveBtnTut = HudContent::hint(e, canvas, "DriveBtnTut", {1, 1}, {-620, -400},
                                       "Shift to D to drive forward")
                          .ref();
    gm.Gearobject =
        HudContent::hint(e, canvas, "Gearobject", {1, 1}, {-620, -400}, "Tap to change gear").ref();
    gm.Steeringtut =
        HudContent::hint(e, canvas, "Steeringtut", {0, 1}, {240, -440}, "Hold the wheel to drive")
            .ref();
}

}  // namespace

GameObject& HudContent::buildHud(Engine& e, GameObject& canvas, GameplayManager& gm,
                                 HudControls& hud) {
    std::map<std::string_view, GameObject*> entry;
    buildTopBar(e, canvas, gm, hud, entry);
    GameObject& controls = buildControls(e, canvas, gm, hud);
    entry["Controls"] = &controls;
    entry["GearPanel"] = &buildGear(e, canvas, gm);
    // 5: hazard lights on.
    entry["IndicatorButton"] = &iconButton(e, canvas, "IndicatorButton", topRight(1),
                                           K::call(gm, &GameplayManager::indicatorControllerON))
                                    .object();
    entry["speedButtons"] = &buildSpeedSteps(e, canvas, gm, hud);
    // Last: respawn on the last path point.
    entry["RespawnButton"] =
        &iconButton(e, canvas, "RespawnButton", UiPlace::centred({0, 1}, {560, -320}, {130, 130}),
                    K::call(gm, &GameplayManager::RespawnButton))
             .object();
    for (std::string_view name : GameScene::hudEntries)
        gm.objects.push_back(entry.at(name)->ref());
    buildHints(e, canvas, gm, hud);
    return controls;
}

void HudContent::buildViews(Engine& e, GameObject& canvas, GameObject& controls,
                            GameplayManager& gm, GameplayCameras& views) {
    auto* follow = gm.camscript.get();
    if (!follow) {
        platform::Log::error("GameScene: no follow camera; the views cannot change");
        return;
    }
    GameObject& camera = follow->object();

    // See-through volume on the camera (a trigger needs a body to meet walls).
    GameObject& volume = e.createObject("FadingObject", &camera);
    volume.addComponent<platform::RigidBody>().setKinematic(true);
    auto& box = volume.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    box.setCenter(kFadeCenter);
    box.setSize(kFadeSize);
    auto& fading = volume.addComponent<fadingobject>();
    fading.Target = camera.ref();
    auto glass =
        std::make_shared<platform::Material>("fadingmat", glm::vec4(1, 1, 1, kSeeThroughAlpha));
    glass->transparent = true;
    fading.fadingmat = glass;
    fading.gm = refOf(gm);
    views.FadingObject = refOf(fading);

    // The parking camera: a framed view on the right of the screen.
    GameObject& parking = e.createObject("CarSensitivityCam");
    auto& view = parking.addComponent<platform::CameraView>();
    view.viewport = parkingView;
    view.depth = kParkingViewDepth;
    view.nearPlane = kParkingViewNear;
    parking.setActive(false);
    views.CarSensitivityCam = parking.ref();
    const glm::vec4 v = parkingView;
    GameObject& frame =
        K::picture(e, canvas, "ParkingViewFrame",
                   UiPlace::between({v.x, v.y}, {v.x + v.z, v.y + v.w}, glm::vec2(kFrameWidth * 2)),
                   {"frame", accent})
            .object();
    frame.setActive(false);
    views.ParkingViewFrame = frame.ref();

    // Orbit by dragging anywhere the HUD's controls are not.
    GameObject& under = K::canvas(e, "RotateCanvas", kUnderHud);
    auto& press = K::pressArea(e, under, "RotatePanel", UiPlace::fill());
    GameObject& orbitObject = e.createObject("CameraRotate");
    auto& orbit = orbitObject.addComponent<CameraRotate>();
    orbit.FollowCamera = refOf(*follow);
    orbit.RotatePanel = refOf(press);
    orbit.manager = refOf(gm);
    views.camrotate = refOf(orbit);

    // Camera, view and pointer go with the driving layer, which hides with
    // the HUD: the view buttons in a row under the speed steps (top left).
    const std::pair<const char*, std::function<void()>> directions[] = {
        {"CameraButton", K::call(gm, &GameplayManager::Changecamaera)},
        {"ForwardViewButton", K::call(gm, &GameplayManager::ChangeCamDirection, 0)},
        {"RearViewButton", K::call(gm, &GameplayManager::ChangeCamDirection, 2)}};
    const auto row =
        UiGrid::row(UiPlace::centred({0, 0}, {75, 320}, glm::vec2(kViewButton)), {{}, {125, 0}});
    for (int i = 0; i < std::ssize(directions); ++i)
        iconButton(e, controls, directions[i].first, row.at(i), directions[i].second);

    // The target pointer: turns toward a level's pointer goal, relative to
    // the camera's heading; hidden until a level places a goal. It only shows
    // the way.
    auto& arrow =
        K::picture(e, controls, "TargetPointer", UiPlace::centred({0.5f, 0}, {0, 350}, {140, 140}),
                   {"targetPointer", accent, false});
    GameObject& pointer = arrow.object();
    auto& fade = pointer.addComponent<platform::AnimController>();
    auto& look = pointer.addComponent<lookat2d>();
    look.anim = refOf(fade);
    look.start = true;
    look.targetDistance = kPointerFadeDistance;
    auto& clip = pointer.addComponent<ImageFadeClip>();
    clip.anim = refOf(fade);
    clip.image = refOf(arrow);
    look.setTempTarget(&camera);
    pointer.setActive(false);
}

GameObject& HudContent::hint(Engine& e, GameObject& parent, const std::string& name,
                             glm::vec2 anchor, glm::vec2 offset, const std::string& line) {
    GameObject& o = named(e, parent, name, UiPlace::centred(anchor, offset, kHintCard)).object();
    K::words(e, o, name + " text", UiPlace::centred({0.62f, 0.5f}, {0, 0}, kHintLine), line,
             kHintText);
    o.setActive(false);
    return o;
}

void HudContent::fitVehicle(GameObject& root) {
    auto* player = root.getComponent<PlayerScript>();
    auto* chassis = root.getComponent<platform::BoxCollider>();
    if (!player || !chassis) {
        platform::Log::error("Vehicle \"" + root.name() +
                             "\" has no player script or chassis; no proximity sensor");
        return;
    }
    const glm::vec3 size = chassis->size();
    const glm::vec3 centre = chassis->center();
    const float reach = size.z * 0.5f + kSensorGap + kSensorReach * 0.5f;
    auto anchor = [&](const char* name, float z, float yaw) {
        GameObject& a = root.engine().createObject(name, &root);
        a.setLocalPosition({centre.x, centre.y, centre.z + z});
        a.setLocalRotation(platform::eulerDegrees(0, yaw, 0));
        return a.ref();
    };
    GameObject& s = root.engine().createObject("SensorScript", &root);
    s.addComponent<platform::RigidBody>().setKinematic(true);
    auto& box = s.addComponent<platform::BoxCollider>();
    box.setTrigger(true);
    box.setSize({size.x + kSensorMargin, kSensorHeight, kSensorReach});
    auto& sensor = s.addComponent<SensorScript>();
    sensor.ForwardTarget = anchor("sensorFront", reach, 0);
    sensor.BackwardTarget = anchor("sensorBack", -reach, 180);
    sensor.Target = sensor.ForwardTarget;
    s.setLocalPose(sensor.Target.get()->localPose());
    player->sensor = refOf(sensor);
}

}  // namespace parkline
