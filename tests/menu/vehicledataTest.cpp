// The appearance component on small vehicles built in code: the delayed
// first look, paint textures and the second body set, lights by quality,
// camber and suspension per axle, and stored keys outside the option lists.
#include <gtest/gtest.h>

#include "menu/vehicledata.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ProceduralTexture.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::vehicledata;
using platform::GameObject;

// A four-wheeled car with two options per family, small enough to check by hand. The raw pointers
// refer to objects of the engine `t`, so they are valid only as long as this struct lives. The
// materials are kept here so that tests can read back the colours written to them.
struct Car {
    testing_support::TestEngine t;
    GameObject* root = nullptr;
    vehicledata* data = nullptr;
    platform::VehicleController* controller = nullptr;
    std::shared_ptr<platform::Material> body = std::make_shared<platform::Material>("body"),
                                        body2 = std::make_shared<platform::Material>("body2"),
                                        glass = std::make_shared<platform::Material>("glass"),
                                        rim = std::make_shared<platform::Material>("rim");
    GameObject* light = nullptr;

    // `driven`: with a body and a controller, as in play; else a display copy.
    explicit Car(bool driven = true, bool withBody2 = false) {
        root = &t.engine.createObject("car");
        // Built while inactive, so that the half-second delay starts at show() and tests can store
        // keys beforehand.
        root->setActive(false);
        auto& d = root->addComponent<vehicledata>();
        platform::VehicleController* c = nullptr;
        if (driven) {
            root->addComponent<platform::RigidBody>().setMass(1200);
            root->addComponent<platform::BoxCollider>().setSize({1.8f, 1.2f, 4});
            c = &root->addComponent<platform::VehicleController>();
            c->playerInput = false;
        }
        const char* names[] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = t.engine.createObject(names[i], root);
            // Odd indices are on the right (+x) and the first two in front (+z); index 2, RL,
            // lands at (-0.8, 0.3, -1.4).
            w.setLocalPosition({i % 2 ? 0.8f : -0.8f, 0.3f, i < 2 ? 1.4f : -1.4f});
            auto& wheel = w.addComponent<platform::VehicleWheel>();
            d.wheels[size_t(i)] = wheel.ref<platform::VehicleWheel>();
            // Controller and appearance component refer to the same wheels in the same order, so
            // index 0 is front left for both.
            if (c) c->wheels[size_t(i)] = d.wheels[size_t(i)];
        }
        if (c) d.controller = c->ref<platform::VehicleController>();
        light = &t.engine.createObject("light", root);
        d.lights = {light->ref()};
        // The number becomes part of the stored keys, which is why the tests write "vehicle4...".
        d.no = 4;
        d.bodymaterial = {body};
        if (withBody2) d.bodymaterial2 = {body2};
        d.WindowTintmaterial = {glass};
        d.rimmaterial = {rim};
        // `plain` leaves texture and second colour unset, while `striped` sets both. Together they
        // cover applying a texture and clearing it, and the white default of the second body set.
        vehicledata::texture plain, striped;
        plain.color = {1, 0, 0, 1};
        striped.color = {0, 0, 1, 1};
        striped.bodycolor2 = {0, 1, 0, 1};
        striped.Texture = platform::ProceduralTexture::stripes({1, 1, 1, 1}, {0, 0, 0, 1});
        striped.tiling = {2, 3};
        d.Texture = {plain, striped};
        d.windowTintColor = {{0.1f, 0.1f, 0.1f, 1}, {0.5f, 0.2f, 0.2f, 1}};
        d.rimcolor = {{0.8f, 0.8f, 0.8f, 1}, {1, 0.8f, 0, 1}};
        // Each pair holds the front axle first, then the rear: option 1 gives wheels 0 and 1 a
        // camber of -3, and wheels 2 and 3 one of -1.
        d.camber = {{0, 0}, {-3, -1}};
        d.suspension = {{0.2f, 0.2f}, {0.3f, 0.25f}};
        data = &d;
        controller = c;
    }
    void show() { root->setActive(true); }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product just
    // below a whole number does not lose one: 0.6 s is 36 frames.
    void seconds(double s) { t.frames(int(s * 60.0 + 0.5)); }
    platform::VehicleWheel& wheel(int i) { return *data->wheels[size_t(i)].get(); }
};

TEST(vehicledata, StoredLooksApplyHalfASecondAfterFirstShown) {
    Car car;
    car.t.prefs.setInt("vehicle4bodycolor", 1);
    car.t.prefs.setInt("vehicle4windowcolor", 1);
    car.t.prefs.setInt("vehicle4rimcolor", 1);
    car.t.prefs.setInt("vehicle4cambersetting", 1);
    car.t.prefs.setInt("vehicle4suspensionsetting", 1);
    car.seconds(2);  // hidden: nothing yet
    EXPECT_EQ(car.body->color, glm::vec4(1));
    car.show();
    // 24 frames after showing, still short of the half second. The 12 frames that follow bring it
    // to 0.6 s, past the delay.
    car.seconds(0.4);
    EXPECT_EQ(car.body->color, glm::vec4(1));
    EXPECT_FLOAT_EQ(car.wheel(0).camber, 0);
    car.seconds(0.2);
    EXPECT_EQ(car.body->color, car.data->Texture[1].color);
    EXPECT_TRUE(car.body->texture);
    EXPECT_EQ(car.glass->color, car.data->windowTintColor[1]);
    EXPECT_EQ(car.rim->color, car.data->rimcolor[1]);
    EXPECT_FLOAT_EQ(car.wheel(0).camber, -3);
    // Wheel 2 is on the rear axle, so it takes the second number of the pair, 0.25, not 0.3.
    EXPECT_FLOAT_EQ(car.wheel(2).suspensionDistance, 0.25f);
}

TEST(vehicledata, NoStoredKeysShowOptionZeroAndAPlainPaintClearsTheTexture) {
    Car car;
    car.show();
    // Applied by hand before the delay runs out, so there is a texture for the stored look to
    // clear. Without it the later check would pass on a material that never had one.
    car.data->setBodyTexture(1);
    ASSERT_TRUE(car.body->texture);
    EXPECT_EQ(car.body->textureScale, glm::vec2(2, 3));
    car.seconds(0.6);  // the stored (absent) selections: option 0 everywhere
    EXPECT_FALSE(car.body->texture);
    EXPECT_EQ(car.body->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(car.rim->color, car.data->rimcolor[0]);
    EXPECT_FLOAT_EQ(car.wheel(3).camber, 0);
    EXPECT_FLOAT_EQ(car.wheel(3).suspensionDistance, 0.2f);
}

TEST(vehicledata, TheSecondBodySetTakesItsOwnColour) {
    struct Case {
        bool withBody2;
        int paint;
        glm::vec4 body2;  // expected colour of the second material
    };
    const Case cases[] = {
        {false, 1, glm::vec4(1)},          // untouched without a second set
        {true, 1, {0, 1, 0, 1}},           // the entry's own second colour
        {true, 0, glm::vec4(1, 1, 1, 1)},  // white when the entry sets none
    };
    for (const Case& c : cases) {
        Car car(true, c.withBody2);
        // A grey that is neither white nor the entry's green, so an untouched material can be told
        // from one that was set to white.
        car.body2->color = {0.3f, 0.3f, 0.3f, 1};
        car.data->setBodyTexture(c.paint);
        EXPECT_EQ(car.body2->color, c.withBody2 ? c.body2 : glm::vec4(0.3f, 0.3f, 0.3f, 1))
            << c.withBody2 << " " << c.paint;
        EXPECT_EQ(car.body->color, car.data->Texture[size_t(c.paint)].color);
    }
}

// Of the four combinations only the garage copy at quality 0 has its light off; a car in play
// keeps it at either quality.
TEST(vehicledata, LightsFollowQualityOnTheGarageCopyOnly) {
    for (bool menu : {true, false})
        for (int quality : {0, 1}) {
            Car car;
            car.data->menu = menu;
            // Stored before showing, because the light is checked right after activation with no
            // frame in between.
            car.t.prefs.setInt("quality", quality);
            car.show();
            EXPECT_EQ(car.light->activeSelf(), !menu || quality > 0) << menu << " " << quality;
        }
}

TEST(vehicledata, CamberPerAxleWakesASleepingCar) {
    Car car;
    car.show();
    // Three frames are 0.05 s, well inside the delay, so the stored look does not interfere with
    // the settings made below.
    car.t.frames(3);
    car.controller->setSleeping(true);
    car.data->setCamberSettings(1);
    // Checked before another frame runs, so the waking must come from the camber call itself.
    EXPECT_FALSE(car.controller->sleeping());
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(car.wheel(i).camber, i < 2 ? -3.0f : -1.0f) << i;
    car.data->setSuspensionSettings(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(car.wheel(i).suspensionDistance, i < 2 ? 0.3f : 0.25f) << i;
}

// With no controller or rigid body, nothing else turns the wheels: the component has to rotate
// them itself, and at once, as no frame runs after the call.
TEST(vehicledata, ADisplayCopyTiltsItsWheelsWithoutACar) {
    Car car(false);
    car.show();
    car.data->setCamberSettings(1);
    // Left wheel: its top leans towards the middle (+x) for negative camber.
    const glm::vec3 up = car.wheel(0).object().localRotation() * glm::vec3(0, 1, 0);
    // A tilt of 3 degrees moves the top sideways by sin 3° = 0.052, just over the bound. The right
    // wheel must mirror it, hence the opposite sign.
    EXPECT_GT(up.x, 0.04f);
    const glm::vec3 upRight = car.wheel(1).object().localRotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(upRight.x, -0.04f);
}

// Two keys miss their two-entry lists, one above and one below. Showing option 0 must not
// overwrite the stored number.
TEST(vehicledata, StoredKeysOutsideTheListsShowOptionZeroAndStayStored) {
    Car car;
    car.t.prefs.setInt("vehicle4windowcolor", 9);
    car.t.prefs.setInt("vehicle4cambersetting", -2);
    car.t.prefs.setInt("vehicle4spoilercolor", 3);  // no spoiler: nothing to say
    // Started before the car is shown, so that it catches what is logged when the look is applied.
    platform::LogCapture log;
    car.show();
    car.seconds(0.6);
    EXPECT_EQ(car.glass->color, car.data->windowTintColor[0]);
    EXPECT_FLOAT_EQ(car.wheel(0).camber, 0);
    EXPECT_EQ(car.t.prefs.getInt("vehicle4windowcolor"), 9);
    EXPECT_EQ(car.t.prefs.getInt("vehicle4cambersetting"), -2);
    int errors = 0;
    for (const auto& l : log.lines())
        if (l.level == platform::LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("vehicle 4"), std::string::npos) << l.text;
        }
    // One error each for window tint and camber. The stored spoiler colour adds none, because this
    // car has no spoiler options.
    EXPECT_EQ(errors, 2);
}

// Grip does not simply rise with negative camber: it is 1.12 at -3 but back to 1.0 at -5, and
// positive camber costs grip. The wheel needs no car or engine for this.
TEST(VehicleWheel, ModerateNegativeCamberGripsMore) {
    platform::VehicleWheel w;
    const std::pair<float, float> cases[] = {{0, 1}, {-3, 1.12f}, {-5, 1.0f}, {2, 0.88f}};
    for (auto [camber, grip] : cases) {
        w.camber = camber;
        EXPECT_NEAR(w.gripFactor(), grip, 1e-4) << camber;
    }
}

}  // namespace
