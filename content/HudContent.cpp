#include "content/HudContent.h"

#include <array>
#include <string>
#include <tuple>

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
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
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

// The scene's object of that name, or an error naming what is missing.
GameObject* need(Engine& e, const char* name) {
    GameObject* o = e.findAny(name);
    if (!o) platform::Log::error(std::string("GameScene: no HUD object \"") + name + "\"");
    return o;
}

ObjectRef refTo(Engine& e, const char* name) {
    GameObject* o = need(e, name);
    return o ? o->ref() : ObjectRef{};
}

template <class T>
platform::Ref<T> refOf(T& c) {
    return c.template ref<T>();
}

GameObject& element(Engine& e, const std::string& name, GameObject& parent, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 offset = {0, 0}) {
    GameObject& o = e.createObject(name, &parent);
    o.addComponent<platform::UiRect>(anchor, anchor, size);
    o.setLocalPosition({offset, 0});
    return o;
}

// A hold control of the package: pressed while a finger is on it.
void holdControl(GameObject& o, Pedal kind) {
    // A plain button on the object would take the finger first.
    for (auto* b : o.getComponents<platform::Button>())
        o.engine().destroy(*b);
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
}

void dressPedals(Engine& e, HudControls& hud) {
    const std::pair<const char*, Pedal> pedals[] = {{"acceleration", Pedal::Gas},
                                                    {"brake", Pedal::Brake}};
    for (auto [name, kind] : pedals)
        if (GameObject* o = need(e, name)) {
            holdControl(*o, kind);
            (kind == Pedal::Gas ? hud.acceleration : hud.brake) =
                refOf(*o->getComponent<platform::PedalControl>());
        }
}

void dressWheel(Engine& e, HudControls& hud) {
    GameObject* wheel = need(e, "steeringWheel");
    if (!wheel) return;
    auto& dial = wheel->addComponent<platform::SteeringDial>();
    dial.maxAngle = platform::DrivingControls::of(e).wheel.maxAngle;
    auto& control = wheel->addComponent<platform::SteeringWheelControl>();
    auto& link = wheel->addComponent<SteeringDialLink>();
    link.dial = refOf(dial);
    link.wheel = refOf(control);
    hud.steeringWheel = refOf(control);

    // The touch-button layout: left and right where the wheel sits.
    GameObject* controls = wheel->parent();
    if (!controls) return;
    GameObject& group = element(e, "steerButtons", *controls, {0, 1}, {460, 220}, {260, -200});
    const std::pair<const char*, Pedal> sides[] = {{"leftButton", Pedal::Left},
                                                   {"rightButton", Pedal::Right}};
    for (size_t i = 0; i < 2; ++i) {
        GameObject& b =
            element(e, sides[i].first, group, {0.25f + 0.5f * float(i), 0.5f}, {200, 200});
        b.addComponent<Image>().sprite = sides[i].first;
        holdControl(b, sides[i].second);
    }
    hud.steerButtons = group.ref();
}

void dressChooser(Engine& e, GameplayManager& gm, HudControls& hud) {
    const std::array<const char*, 2> names = {"ControlsBtn", "ControlsWheel"};
    for (int c = 0; c < 2; ++c) {
        GameObject* o = need(e, names[size_t(c)]);
        if (!o) continue;
        auto* img = o->getComponent<Image>();
        if (!img) img = &o->addComponent<Image>();
        (c == 0 ? hud.ControlsBtn : hud.ControlsWheel) = refOf(*img);
        o->addComponent<platform::Button>().onClick([g = refOf(gm), c] {
            if (auto* x = g.get()) x->SetControls(c);
        });
    }
    hud.GasBrake = refTo(e, "GasBrake");
    hud.ControlsSelection = refTo(e, "ControlsSelection");

    // The first-time chooser panel offers the same two choices.
    if (GameObject* panel = gm.controlSelectionPanel.get())
        for (int c = 0; c < 2; ++c) {
            GameObject& b = element(e, c == 0 ? "chooseButtons" : "chooseWheel", *panel,
                                    {0.35f + 0.3f * float(c), 0.45f}, {360, 260});
            b.addComponent<Image>().sprite = c == 0 ? hud.BtnControls : hud.SteeringControls;
            b.addComponent<platform::Button>().onClick([g = refOf(gm), c] {
                if (auto* x = g.get()) x->SetControls(c);
            });
        }
}

// The sound and music toggles, top right beside the hazard button.
void dressAudioToggles(Engine& e, GameplayManager& gm, HudControls& hud) {
    GameObject* controls = need(e, "Controls");
    if (!controls) return;
    using Toggle = void (GameplayManager::*)();
    const std::tuple<const char*, Toggle, platform::Ref<Image>*> toggles[] = {
        {"SoundButton", &GameplayManager::SetSound, &hud.SoundButton},
        {"MusicButton", &GameplayManager::SetMusic, &hud.MusicButton}};
    const float size = HudContent::roundButton;
    for (size_t i = 0; i < 2; ++i) {
        auto [name, toggle, slot] = toggles[i];
        GameObject& b =
            element(e, name, *controls, {1, 0}, {size, size}, {-360 - 140.0f * float(i), 80});
        *slot = refOf(b.addComponent<Image>());
        b.addComponent<platform::Button>().onClick([g = refOf(gm), toggle = toggle] {
            if (auto* x = g.get()) (x->*toggle)();
        });
    }
}

void dressSpeedAndHints(Engine& e, HudControls& hud) {
    hud.speedButtons = refTo(e, "speedButtons");
    for (size_t i = 0; i < hud.speedXImages.size(); ++i) {
        GameObject* o = need(e, ("speedXImage" + std::to_string(i)).c_str());
        auto* img = o ? o->getComponent<Image>() : nullptr;
        if (!img) continue;
        // Shown as a group; the step's highlight is its image being enabled.
        o->setActive(true);
        img->setEnabled(false);
        hud.speedXImages[i] = refOf(*img);
    }
    hud.DriveBtnTut = refTo(e, "DriveBtnTut");
    hud.PausePanel = refTo(e, "PausePanel");
    hud.LoadMode2Button = refTo(e, "LoadMode2Button");
    hud.ReleaseTruckButton = refTo(e, "ReleaseTruckButton");
}

// The gear button flips drive and reverse, shows the gear and the hint.
void dressGear(GameplayManager& gm) {
    auto* gear = gm.gearBtn.get();
    auto* button = gear ? gear->object().getComponent<platform::Button>() : nullptr;
    if (!button) return;
    button->onClick([g = refOf(gm)] {
        GameplayManager* x = g.get();
        platform::GearButton* b = x ? x->gearBtn.get() : nullptr;
        if (!b) return;
        const int next = 1 - b->gearDirection();
        b->ChangeGear(next);
        if (auto* h = x->hud()) h->showGear(next == 1);
        x->CheckParkingGear();
    });
}

void dressCameras(Engine& e, GameplayManager& gm, GameplayCameras& views) {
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
    auto glass = std::make_shared<platform::Material>("fadingmat", glm::vec4(1, 1, 1, 0.3f));
    glass->transparent = true;
    fading.fadingmat = glass;
    fading.gm = refOf(gm);
    views.FadingObject = refOf(fading);

    // The parking camera: a framed view on the right of the screen.
    GameObject& parking = e.createObject("CarSensitivityCam");
    auto& view = parking.addComponent<platform::CameraView>();
    view.viewport = HudContent::parkingView;
    view.depth = 1;
    view.nearPlane = 0.05f;
    parking.setActive(false);
    views.CarSensitivityCam = parking.ref();
    if (GameObject* canvas = need(e, "Canvas")) {
        const glm::vec4 v = HudContent::parkingView;
        GameObject& frame = e.createObject("ParkingViewFrame", canvas);
        frame.addComponent<platform::UiRect>(glm::vec2(v.x, v.y), glm::vec2(v.x + v.z, v.y + v.w),
                                             glm::vec2(kFrameWidth * 2));
        auto& look = frame.addComponent<Image>();
        look.sprite = "frame";
        look.color = {1.0f, 0.78f, 0.2f, 1};
        frame.setActive(false);
        views.ParkingViewFrame = frame.ref();
    }

    // Orbit by dragging anywhere the HUD's controls are not.
    GameObject& under = e.createObject("RotateCanvas");
    under.addComponent<platform::UiCanvas>().sortOrder = -1;
    GameObject& area = e.createObject("RotatePanel", &under);
    area.addComponent<platform::UiRect>(glm::vec2(0), glm::vec2(1), glm::vec2(0));
    auto& press = area.addComponent<platform::PressArea>();
    GameObject& orbitObject = e.createObject("CameraRotate");
    auto& orbit = orbitObject.addComponent<CameraRotate>();
    orbit.FollowCamera = refOf(*follow);
    orbit.RotatePanel = refOf(press);
    orbit.manager = refOf(gm);
    views.camrotate = refOf(orbit);

    // Camera, view and pointer go with the driving layer, which hides with
    // the HUD: the view buttons in a row under the speed steps (top left).
    GameObject* controls = need(e, "Controls");
    if (!controls) return;
    const float size = HudContent::roundButton - 10;
    const std::pair<const char*, int> directions[] = {
        {"CameraButton", -1}, {"ForwardViewButton", 0}, {"RearViewButton", 2}};
    for (size_t i = 0; i < 3; ++i) {
        auto [name, no] = directions[i];
        GameObject& b =
            element(e, name, *controls, {0, 0}, {size, size}, {75 + 125.0f * float(i), 320});
        b.addComponent<Image>().sprite = name;
        b.addComponent<platform::Button>().onClick([g = refOf(gm), no = no] {
            if (auto* x = g.get()) no < 0 ? x->Changecamaera() : x->ChangeCamDirection(no);
        });
    }

    // The target pointer: turns toward a level's pointer goal, relative to
    // the camera's heading; hidden until a level places a goal.
    GameObject& pointer = element(e, "TargetPointer", *controls, {0.5f, 0}, {140, 140}, {0, 350});
    auto& arrow = pointer.addComponent<Image>();
    arrow.sprite = "targetPointer";
    arrow.color = {1.0f, 0.78f, 0.2f, 1};
    arrow.raycastTarget = false;  // it only shows the way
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

}  // namespace

void HudContent::dressScene(Engine& e, GameplayManager& gm) {
    GameObject& root = gm.object();
    auto& hud = root.addComponent<HudControls>();
    hud.gm = refOf(gm);
    auto& views = root.addComponent<GameplayCameras>();
    views.gm = refOf(gm);
    dressChooser(e, gm, hud);
    dressPedals(e, hud);
    dressWheel(e, hud);
    dressSpeedAndHints(e, hud);
    dressAudioToggles(e, gm, hud);
    dressGear(gm);
    dressCameras(e, gm, views);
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
    const float reach = size.z * 0.5f + 0.1f + kSensorReach * 0.5f;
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
