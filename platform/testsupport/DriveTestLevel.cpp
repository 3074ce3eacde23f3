/*
 * Assembles a driving scene from two constant tables, one of boxes and one of wheels. The level
 * builder turns each box row into a tagged object with a collider under a common root, keeps
 * pointers to some of them, then has the car builder add the vehicle. Creation happens inside
 * engine.construct, and the car's components are looked up after that block. The result holds
 * plain pointers into the scene, so they are valid only while those objects live.
 */
#include "platform/testsupport/DriveTestLevel.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleCameraConfig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace platform {
namespace {

// The position is the box's centre and the size its full extent: the ground at y -0.5 with height
// 1 has its top at y 0.
struct BoxSpec {
    const char* name;
    const char* tag;
    glm::vec3 position;
    glm::vec3 size;
    bool trigger;
};

// Ground, walls, the zone and its line. The zone spans z 9..15 and x -1.5..1.5;
// the line covers its far metre, so a car can touch both or the zone alone.
constexpr BoxSpec kLevel[] = {
    {"Ground", "ground", {0, -0.5f, 0}, {400, 1, 400}, false},
    {"WallAhead", "wall", {0, 1, 40}, {30, 2, 1}, false},
    {"WallLeft", "wall", {-15, 1, 10}, {1, 2, 60}, false},
    {"WallRight", "wall", {15, 1, 10}, {1, 2, 60}, false},
    {"WallBehind", "wall", {0, 1, -20}, {30, 2, 1}, false},
    {"Zone", "finishline", {0, 1, 12}, {3, 2, 6}, true},
    {"Line", "wrongpark", {0, 1, 15}, {3, 2, 1}, true},
};

GameObject& makeBox(Engine& e, const BoxSpec& s, GameObject* parent = nullptr) {
    GameObject& o = e.createObject(s.name, parent);
    o.setTag(s.tag);
    o.setLocalPosition(s.position);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(s.size);
    c.setTrigger(s.trigger);
    return o;
}

struct WheelSpec {
    const char* name;
    glm::vec3 position;
};
// Row order sets the index in the controller's wheels array. Each centre lies 0.33 above the car's
// origin, equal to the wheel radius, so the undersides are level with that origin.
constexpr WheelSpec kWheels[] = {
    {"WheelFL", {-0.8f, 0.33f, 1.35f}},
    {"WheelFR", {0.8f, 0.33f, 1.35f}},
    {"WheelRL", {-0.8f, 0.33f, -1.35f}},
    {"WheelRR", {0.8f, 0.33f, -1.35f}},
};

}  // namespace

GameObject& DriveTestLevel::buildCar(Engine& engine, const Pose& pose, GameObject* parent) {
    GameObject* car = nullptr;
    engine.construct([&] {
        car = &engine.createObject("Car", parent);
        car->setTag("Player");
        car->setWorldPose(pose);
        // Chassis low and cabin on top; the centre of mass sits near the axles.
        makeBox(engine, {"Body", "Player", {0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}, false}, car);
        // The body spans y 0.3 to 0.9 and the cabin 0.9 to 1.4, so the two boxes meet without a
        // gap.
        makeBox(engine, {"Cabin", "Player", {0, 1.15f, -0.2f}, {1.6f, 0.5f, 2.2f}, false}, car);
        auto& rb = car->addComponent<RigidBody>();
        rb.setMass(1200);
        rb.setCenterOfMass({0, 0.35f, 0});
        rb.setNeverSleep(true);
        rb.setAngularDrag(0.5f);
        auto& vc = car->addComponent<VehicleController>();
        for (int i = 0; i < 4; ++i) {
            GameObject& w = engine.createObject(kWheels[i].name, car);
            w.setLocalPosition(kWheels[i].position);
            auto& wheel = w.addComponent<VehicleWheel>();
            wheel.radius = 0.33f;
            wheel.suspensionDistance = 0.2f;
            vc.wheels[i] = wheel.ref<VehicleWheel>();
        }
        car->addComponent<VehicleCameraConfig>();
        engine.createObject("CamTarget", car).setLocalPosition({0, 1, 0});
    });
    // The block above must have run by now, since the pointer is null until it does.
    return *car;
}

DriveTestLevel DriveTestLevel::build(Engine& engine) {
    DriveTestLevel level;
    engine.construct([&] {
        GameObject& root = engine.createObject("DriveTestLevel");
        for (const BoxSpec& s : kLevel) {
            GameObject& o = makeBox(engine, s, &root);
            // Tags and names are C strings, so string_view makes these compare text, not
            // addresses. The walls share one tag, which is why the one ahead is found by name.
            if (s.tag == std::string_view("ground")) level.ground = &o;
            if (s.tag == std::string_view("finishline")) level.zone = &o;
            if (s.tag == std::string_view("wrongpark")) level.line = &o;
            if (s.name == std::string_view("WallAhead")) level.wall = &o;
        }
        level.car = &buildCar(engine, Pose{});
    });
    level.body = level.car->getComponent<RigidBody>();
    level.controller = level.car->getComponent<VehicleController>();
    return level;
}

}  // namespace platform
