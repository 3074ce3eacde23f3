// The scenery effect and guidance templates of the catalogue, and the
// gameplay scene's HUD, views and sensors as the scene builder makes them.
#include <gtest/gtest.h>

#include "content/EffectTemplates.h"
#include "content/GameCatalogue.h"
#include "content/GameScene.h"
#include "content/VehicleTemplates.h"
#include "platform/anim/AnimController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/GearButton.h"
#include "play/CameraRotate.h"
#include "play/GameplayCameras.h"
#include "play/GameplayManager.h"
#include "play/HudControls.h"
#include "play/PlayerScript.h"
#include "play/SensorScript.h"
#include "play/fadingobject.h"
#include "state/Keys.h"
#include "tests/platform/TestEngine.h"
#include "world/AnimController.h"
#include "world/ArrowScript.h"
#include "world/TemplateRoles.h"
#include "world/coneScript.h"
#include "world/lookat2d.h"
#include "world/policeLightsControl.h"

namespace {

using parkline::EffectTemplates;
using parkline::GameCatalogue;
using platform::GameObject;
using testing_support::TestEngine;

// Instantiates the catalogue's template for this number in the caller's engine. The number is
// streamed into the failure message, so a missing template is named even when a test places
// several.
GameObject& place(TestEngine& t, int32_t number) {
    const platform::Template* tmpl = GameCatalogue::get().LoadModels(number);
    EXPECT_TRUE(tmpl) << number;
    return t.engine.instantiate(*tmpl);
}

TEST(EffectTemplates, PoliceLightsFlashAtHighQuality) {
    TestEngine t;
    // The quality is stored before the lights are placed, so it is already 2 at whatever point the
    // component reads it.
    state::keys::Quality.write(t.prefs, 2);
    GameObject& o = place(t, EffectTemplates::policeLights);
    auto* lights = o.getComponent<parkline::policeLightsControl>();
    ASSERT_TRUE(lights);
    GameObject* blue = lights->BlueLights.get();
    GameObject* red = lights->RedLights.get();
    ASSERT_TRUE(blue && red);
    // Blue is lit first and red is dark. At 0.35 s of engine time the two must have traded places,
    // so a flash interval that fits an even number of swaps into that time fails below.
    EXPECT_TRUE(blue->activeSelf());
    EXPECT_FALSE(red->activeSelf());
    t.engine.run(0.35);
    EXPECT_FALSE(blue->activeSelf());
    EXPECT_TRUE(red->activeSelf());
}

TEST(EffectTemplates, SeeThroughWallDrawsWhereItCollides) {
    TestEngine t;
    GameObject& o = place(t, EffectTemplates::seeThroughWall);
    std::vector<platform::BoxCollider*> boxes;
    o.collectInChildren(boxes);
    // Exactly one collider is expected in the whole tree, which also makes boxes[0] valid. The
    // mesh is then looked up on the collider's own object, not on the root, because a mesh
    // elsewhere in the tree could be drawn away from where the wall blocks.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->object().getComponent<platform::MeshView>());
}

TEST(EffectTemplates, ConeSpawnersEachSpawnTheSharedConeModel) {
    TestEngine t;
    GameObject& a = place(t, EffectTemplates::coneSpawner);
    GameObject& b = place(t, EffectTemplates::coneSpawner);
    // Both spawners must refer to the very same asset, compared by identity, and each must still
    // have a ConeModel child of its own.
    for (GameObject* o : {&a, &b}) {
        EXPECT_EQ(o->getComponent<parkline::coneScript>()->cone, EffectTemplates::coneAsset());
        EXPECT_NE(o->findChild("ConeModel"), nullptr);
    }
    // The shared asset has a single transform, and the later spawner has overwritten it: after
    // placing a and then b it refers to b. Swapping the two place() calls would change the
    // expected object.
    EXPECT_EQ(EffectTemplates::coneAsset()->transform.get(), &b);
}

TEST(EffectTemplates, OpeningBarrierOpensWhenHit) {
    TestEngine t;
    GameObject& o = place(t, EffectTemplates::openingBarrier);
    auto* marker = o.getComponent<parkline::AnimController>();
    ASSERT_TRUE(marker);
    auto* anim = marker->anim.get();
    ASSERT_TRUE(anim);
    // The flag reads the opposite way to its name: it is true while the barrier stands untouched,
    // and the hit clears it. The hinge turns after it has become false.
    EXPECT_TRUE(anim->getBool("open"));
    GameObject* hinge = o.findDescendant("hinge");
    // A bare manager on an empty object is enough here. The hit is reported by a direct call, so
    // the test needs neither a loaded scene nor a moving car.
    auto& gmObject = t.engine.createObject("GameplayManager");
    auto& gm = gmObject.addComponent<parkline::GameplayManager>();
    gm.openingObstacleHit(o);
    EXPECT_FALSE(anim->getBool("open"));
    // The collider is off as soon as the call returns, before any engine time passes, so the
    // barrier no longer blocks while its hinge is still swinging.
    EXPECT_FALSE(o.getComponent<platform::BoxCollider>()->enabled());
    t.engine.run(1.0);
    // One second is enough for the swing to finish: the hinge must then stand at 80 degrees about
    // its local z axis, within 0.1.
    EXPECT_NEAR(platform::toEulerDegrees(hinge->localRotation()).z, 80.0f, 0.1f);
}

TEST(EffectTemplates, RoadArrowsCarryFourChaseImages) {
    for (int32_t number :
         {parkline::TemplateRoles::kGuidanceArrow, parkline::TemplateRoles::kArrowPiece}) {
        // Each of the two templates gets a new engine, so the 12.2 s run for the first one does
        // not advance the second.
        TestEngine t;
        GameObject& o = place(t, number);
        for (int n = 1; n <= 4; ++n) {
            GameObject* image = o.findChild("arrowImage" + std::to_string(n));
            ASSERT_TRUE(image) << number << " image " << n;
            auto* chase = image->getComponent<parkline::ArrowScript>();
            ASSERT_TRUE(chase);
            // The number held by the component must match the suffix of the object's name, counted
            // from 1: arrowImage3 carries arrowNo 3.
            EXPECT_EQ(chase->arrowNo, n);
            EXPECT_TRUE(chase->sprite.get());
        }
        // Samples the chase at a moment when the fourth image must be hidden. The time belongs to
        // the arrows' cycle, so a change to their timing needs a new value here.
        t.engine.run(12.2);
        EXPECT_FALSE(o.findChild("arrowImage4")->activeSelf());
    }
}

TEST(GameSceneHud, BuildsViewsControlsAndSensors) {
    TestEngine t;
    // The preferences are written before the scene loads, because the scene is built from them.
    // Controls 0 is what leads to the TouchButtons controller type expected further down.
    state::keys::Mode.write(t.prefs, 0);
    state::keys::CurrentLevel.write(t.prefs, 1);
    state::keys::Controls.write(t.prefs, 0);
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    t.frames(1);
    auto* gm = t.engine.findComponent<parkline::GameplayManager>();
    ASSERT_TRUE(gm);
    auto* hud = gm->hud();
    auto* views = gm->cameras();
    ASSERT_TRUE(hud && views);
    EXPECT_TRUE(hud->ControlsBtn.get() && hud->ControlsWheel.get() && hud->GasBrake.get() &&
                hud->ControlsSelection.get() && hud->steeringWheel.get() &&
                hud->acceleration.get() && hud->brake.get() && hud->steerButtons.get() &&
                hud->DriveBtnTut.get() && hud->speedButtons.get());
    for (auto& img : hud->speedXImages)
        EXPECT_TRUE(img.get());
    EXPECT_TRUE(views->CarSensitivityCam.get() && views->FadingObject.get() &&
                views->camrotate.get());
    // The rotating camera and the player must share one target object; two separate objects at the
    // same place would not pass.
    EXPECT_EQ(views->camrotate.get()->CarCamObj.get(), gm->player.get()->camTarget.get());
    EXPECT_EQ(platform::DrivingControls::of(t.engine).controllerType,
              platform::ControllerType::TouchButtons);
    ASSERT_TRUE(gm->sensor.get());
    // The sensor is a root object in the scene, not a child of the car, so the player reaches it
    // only through its reference, which must be the manager's sensor too.
    EXPECT_EQ(gm->sensor.get()->object().parent(), nullptr);
    EXPECT_EQ(gm->player.get()->sensor.get(), gm->sensor.get());
    // The pedals answer to the finger, not to a plain button.
    GameObject* gas = t.engine.findAny("acceleration");
    // Another frame runs before the test checks that no Button is left on the pedal.
    t.frames(1);
    EXPECT_FALSE(gas->getComponent<platform::Button>());
    // Sends the press through the pedal's own PressArea, which tests the whole way from the finger
    // to the shared driving controls.
    gas->getComponent<platform::PressArea>()->pointerDown({});
    EXPECT_TRUE(platform::DrivingControls::of(t.engine).gasPressed);
}

TEST(GameSceneHud, GearButtonFlipsDriveAndReverseWithItsDisplayAndHint) {
    TestEngine t;
    state::keys::Mode.write(t.prefs, 0);
    state::keys::CurrentLevel.write(t.prefs, 2);
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    // Eight seconds of engine time bring the level to the point where the gear button exists and
    // accepts a click.
    t.engine.run(8);
    auto* gm = t.engine.findComponent<parkline::GameplayManager>();
    ASSERT_TRUE(gm && gm->gearBtn.get());
    auto* button = gm->gearBtn.get()->object().getComponent<platform::Button>();
    // The first click must give 1, the second 0 and the third 1 again, so both directions of the
    // flip are covered. At 1 the reverse display and the hint show and the D text has scale 1; at
    // 0 the D display shows and its text grows to 1.5.
    for (int gear : {1, 0, 1}) {
        SCOPED_TRACE(gear);
        ASSERT_TRUE(button->click());
        EXPECT_EQ(gm->gearBtn.get()->gearDirection(), gear);
        EXPECT_EQ(gm->revButton.get()->activeSelf(), gear == 1);
        EXPECT_EQ(gm->DButton.get()->activeSelf(), gear == 0);
        EXPECT_EQ(gm->hud()->DriveBtnTut.get()->activeSelf(), gear == 1);
        EXPECT_FLOAT_EQ(gm->DText.get()->object().localScale().x, gear == 0 ? 1.5f : 1.0f);
    }
}

TEST(GameSceneHud, EveryVehicleButTheTruckHasAHoodAnchorAndAllHaveSensors) {
    TestEngine t;
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    auto* gm = t.engine.findComponent<parkline::GameplayManager>(true);
    ASSERT_TRUE(gm);
    ASSERT_EQ(gm->Vehicles.size(), 11u);
    // Pointers to the manager's own templates, not copies: the truck is recognised below by its
    // address.
    std::vector<const platform::Template*> all;
    for (auto& v : gm->Vehicles)
        all.push_back(&v);
    all.push_back(&gm->SecondmodeTruck);
    for (const platform::Template* v : all) {
        SCOPED_TRACE(v->name);
        GameObject& car = t.engine.instantiate(*v);
        auto* p = car.getComponent<parkline::PlayerScript>();
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->camTarget.get() && p->ForwardCameraPosition.get() &&
                    p->BackCameraPosition.get() && p->FrictionCollider.get());
        // Equality of two conditions checks both ways: the truck must have no hood anchor, and
        // each of the other eleven must have one.
        EXPECT_EQ(p->hoodCamTarget.empty(), v == &gm->SecondmodeTruck);
        // The player holds its sensor under a more general type, so the cast also proves that the
        // sensor is a SensorScript with targets at both ends.
        auto* sensor = dynamic_cast<parkline::SensorScript*>(p->sensor.get());
        ASSERT_TRUE(sensor);
        EXPECT_TRUE(sensor->ForwardTarget.get() && sensor->BackwardTarget.get());
        // The three top speeds must rise strictly; two equal steps fail.
        EXPECT_LT(p->maxSpeed[0], p->maxSpeed[1]);
        EXPECT_LT(p->maxSpeed[1], p->maxSpeed[2]);
    }
}

}  // namespace
