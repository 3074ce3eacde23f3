// The tiny gameplay scene of PlayFixture dressed with what the driving HUD
// and the cameras need: the HUD controls and views beside the controller,
// the follow camera with its see-through volume, the parking camera, and
// vehicles carrying the camera anchors and the proximity sensor.
#pragma once

#include <string>

#include "platform/camera/FollowCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/GearButton.h"
#include "platform/vehicle/PedalControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleController.h"
#include "play/CameraRotate.h"
#include "play/GameplayCameras.h"
#include "play/HudControls.h"
#include "play/SensorScript.h"
#include "play/fadingobject.h"
#include "tests/play/PlayFixture.h"

namespace play_test {

// Extends PlayScene through its `dress` hook instead of overriding anything: the base builds its
// whole scene first, then build() adds to it. The lambdas handed out here capture `this`, so a
// HudScene must stay where it was constructed for as long as its engine can load the scene.
struct HudScene : PlayScene {
    // These four pointers are null until the gameplay scene is loaded and are set again by each
    // load of it. Read them through the scene after a reload, since a copy taken earlier points at
    // the previous build's components.
    parkline::HudControls* hud = nullptr;
    parkline::GameplayCameras* views = nullptr;
    platform::FollowCamera* follow = nullptr;
    parkline::CameraRotate* orbit = nullptr;
    // Read when a vehicle template runs, not when the scene object is constructed. A test that
    // wants a vehicle without the hood anchor clears it before startScene(); a car that already
    // stands keeps the anchor it was built with.
    bool hoodAnchor = true;

    explicit HudScene(std::vector<std::vector<ScriptableLevel>> modes, int mode = 0, int level = 1)
        : PlayScene(std::move(modes), mode, level) {
        // The base constructor has already run here, and that is early enough: it merely registers
        // the scene builder, and `dress` is looked at when the scene is loaded.
        dress = [this](GameplayManager& g) { build(g); };
    }

    parkline::SensorScript& sensor() { return *gm->sensor.get(); }
    // Reached through the reference the views hold, because the object starts inactive and a
    // lookup by name with find() passes over inactive objects.
    GameObject& parkingCamera() { return *views->CarSensitivityCam.get(); }
    platform::DrivingControls& controls() { return platform::DrivingControls::of(t.engine); }
    // The component is dereferenced unchecked; every vehicle made by vehicle() below carries one.
    platform::VehicleController& carController() {
        return *car().getComponent<platform::VehicleController>();
    }
    // The name must exist below the current car. "hoodCamTarget" is there just when `hoodAnchor`
    // was set as the car was built.
    GameObject& anchor(const std::string& name) { return *car().findDescendant(name); }

    // A solid obstacle with a box collider, as the sensor meets it.
    platform::Collider& wall(const std::string& name, const std::string& tag = "Untagged") {
        // Created at the scene's root, so the wall stays put when the car or the camera moves.
        GameObject& o = t.engine.createObject(name);
        o.setTag(tag);
        return o.addComponent<platform::BoxCollider>();
    }
    // Fills a contact by hand so a test can pass it straight to a callback without a physics step.
    // Unlike PlayScene::hit(), it carries the collider too, and takes the tag from the object
    // instead of a parameter.
    static platform::Contact contact(platform::Collider& c) {
        platform::Contact k;
        k.other = &c;
        k.otherObject = &c.object();
        k.otherTag = c.object().tag();
        return k;
    }
    // Delayed calls pending in the scene.
    size_t scheduled() { return t.engine.scheduler().size(); }

private:
    GameObject& make(const std::string& name, GameObject* parent, bool active = true) {
        GameObject& o = t.engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    // Hides the base's private function of the same name. What it returns is a recipe: the lambda
    // runs once for each vehicle made, with `r` as that vehicle's root, so the anchors and the
    // sensor belong to that one car.
    platform::Template vehicle(const std::string& name) {
        return {name, [this](GameObject& r) {
                    auto& ps = r.addComponent<PlayerScript>();
                    r.addComponent<platform::VehicleController>();
                    ps.camTarget = make("camTarget", &r).ref();
                    ps.ForwardCameraPosition = make("ForwardCameraPosition", &r).ref();
                    ps.BackCameraPosition = make("BackCameraPosition", &r).ref();
                    // Without the flag the reference stays empty, which gives tests a vehicle that
                    // has no hood view.
                    if (hoodAnchor) ps.hoodCamTarget = make("hoodCamTarget", &r).ref();
                    GameObject& front = make("sensorFront", &r);
                    // The two targets mirror each other about the car's origin, at z = 2.5 and z =
                    // -2.5 and the same height of 0.5.
                    front.setLocalPosition({0, 0.5f, 2.5f});
                    GameObject& back = make("sensorBack", &r);
                    back.setLocalPosition({0, 0.5f, -2.5f});
                    GameObject& s = make("SensorScript", &r);
                    // The sensor begins exactly on the front target, at (0, 0.5, 2.5), and
                    // `Target` below names that same object, so position and target agree before
                    // the first frame.
                    s.setLocalPosition(front.localPosition());
                    // Kinematic, so forces and gravity leave the sensor body alone and its place
                    // is set by code.
                    s.addComponent<platform::RigidBody>().setKinematic(true);
                    auto& volume = s.addComponent<platform::BoxCollider>();
                    // A trigger reports overlaps without pushing back, so the volume can reach
                    // into a wall without stopping the car.
                    volume.setTrigger(true);
                    volume.setSize({2.5f, 1.2f, 2.4f});
                    auto& sensor = s.addComponent<parkline::SensorScript>();
                    sensor.ForwardTarget = front.ref();
                    sensor.BackwardTarget = back.ref();
                    sensor.Target = front.ref();
                    // The link from the vehicle to its own sensor; the sensor object is a child of
                    // the car and goes away with it.
                    ps.sensor = sensor.ref();
                }};
    }

    // Runs last in PlayScene::build, so the manager's sounds, its vehicle list and the canvas are
    // in place. The level itself starts in the first frame after loading, by which time these
    // additions are wired.
    void build(GameplayManager& g) {
        auto& e = t.engine;
        GameObject& root = g.object();
        hud = &root.addComponent<parkline::HudControls>();
        views = &root.addComponent<parkline::GameplayCameras>();
        // The list repeats the six references the base has already filled; moving this line ahead
        // of that would store empty ones.
        g.sounds = {g.Crash, g.fail, g.complete, g.parked, g.coinAudio, g.startingSound};
        // Replaces the base's eleven plain templates in place, Car0 to Car10. Indexing works
        // because the base has pushed exactly that many; a larger count here needs the same count
        // there.
        for (int i = 0; i < 11; ++i)
            g.Vehicles[size_t(i)] = vehicle("Car" + std::to_string(i));
        g.SecondmodeTruck = vehicle("Truck");

        GameObject& camera = make("Main Camera", nullptr);
        camera.setTag("MainCamera");
        follow = &camera.addComponent<platform::FollowCamera>();
        g.camscript = follow->ref<platform::FollowCamera>();
        // A child of the camera, so the see-through volume follows wherever the camera goes.
        GameObject& volume = make("FadingObject", &camera);
        auto& fading = volume.addComponent<parkline::fadingobject>();
        fading.Target = camera.ref();
        fading.gm = g.ref<GameplayManager>();
        views->FadingObject = fading.ref<parkline::fadingobject>();
        // Created inactive: the scene starts with the follow camera as the active one.
        views->CarSensitivityCam = make("CarSensitivityCam", nullptr, false).ref();

        GameObject& canvas = *e.findAny("Canvas");
        GameObject& panel = make("RotatePanel", &canvas);
        auto& drag = panel.addComponent<platform::PressArea>();
        orbit = &make("CameraRotate", nullptr).addComponent<parkline::CameraRotate>();
        orbit->FollowCamera = follow->ref<platform::FollowCamera>();
        orbit->RotatePanel = drag.ref<platform::PressArea>();
        orbit->manager = g.ref<GameplayManager>();

        GameObject& chooser = make("ControlsSelection", &canvas);
        hud->ControlsSelection = chooser.ref();
        hud->ControlsBtn =
            make("ControlsBtn", &chooser).addComponent<platform::Image>().ref<platform::Image>();
        hud->ControlsWheel =
            make("ControlsWheel", &chooser).addComponent<platform::Image>().ref<platform::Image>();
        // Both pedals hang under this one object, so switching it off takes the pair off the
        // screen together.
        GameObject& pedals = make("GasBrake", &canvas);
        hud->GasBrake = pedals.ref();
        hud->acceleration =
            make("acceleration", &pedals)
                .addComponent<platform::PedalControl>(platform::PedalControl::Kind::Gas)
                .ref<platform::PedalControl>();
        hud->brake = make("brake", &pedals)
                         .addComponent<platform::PedalControl>(platform::PedalControl::Kind::Brake)
                         .ref<platform::PedalControl>();
        hud->steeringWheel = make("steeringWheel", &canvas)
                                 .addComponent<platform::SteeringWheelControl>()
                                 .ref<platform::SteeringWheelControl>();
        hud->steerButtons = make("steerButtons", &canvas).ref();
        g.gearBtn = make("gearBtn", &canvas)
                        .addComponent<platform::GearButton>()
                        .ref<platform::GearButton>();
        g.gearBtn1 = make("gearBtn1", &canvas)
                         .addComponent<platform::GearButton>()
                         .ref<platform::GearButton>();
        hud->DriveBtnTut = make("DriveBtnTut", &canvas, false).ref();
        GameObject& gear = make("GearPanel", &canvas);
        // Reverse starts hidden and drive shown, so the two gear buttons begin in opposite states.
        g.revButton = make("revButton", &gear, false).ref();
        g.DButton = make("DButton", &gear).ref();
        // Pairs each object name with the address of the manager's field, so writing through
        // `text` fills g.RevText and then g.DText.
        for (auto [name, text] : {std::pair{"RevText", &g.RevText}, std::pair{"DText", &g.DText}})
            *text = make(name, &gear).addComponent<platform::Text>().ref<platform::Text>();
        // The panel starts inactive while its two buttons are active themselves, so showing the
        // panel is enough to bring them up.
        GameObject& paused = make("PausePanel", &canvas, false);
        hud->PausePanel = paused.ref();
        hud->LoadMode2Button = make("LoadMode2Button", &paused).ref();
        hud->ReleaseTruckButton = make("ReleaseTruckButton", &paused).ref();
        GameObject& speed = make("speedButtons", &canvas);
        hud->speedButtons = speed.ref();
        // Creates speedXImage0 to speedXImage2, with the number in the name equal to the index in
        // the array.
        for (size_t i = 0; i < 3; ++i)
            hud->speedXImages[i] = make("speedXImage" + std::to_string(i), &speed)
                                       .addComponent<platform::Image>()
                                       .ref<platform::Image>();
    }
};

}  // namespace play_test
