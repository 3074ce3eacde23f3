/*
 * Holds the vehicles' dimensions, paint and driving values and hands out templates whose functions
 * assemble them on a given root object. Driveable vehicles go through buildVehicle, which makes a
 * rigid body with a wheel controller, cameras and, for garage cars, the data customization works
 * on. Opponent and traffic cars go through buildPathCar, which borrows a garage car's shape but
 * makes a kinematic body. Both create the wheel objects first and then let VehicleModels::build
 * add the look. The row number in cars selects the shape, the catalogue entry and the path cars'
 * looks, so the order of the rows matters.
 */
#include "content/VehicleTemplates.h"

#include "content/PropKit.h"
#include "content/VehicleModels.h"
#include "menu/VehicleCatalogue.h"
#include "menu/vehicledata.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/spline/SplineFollower.h"
#include "platform/vehicle/VehicleCameraConfig.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "world/AIController.h"
#include "world/TrafficController.h"

namespace parkline {

namespace {

using platform::GameObject;

using Shape = VehicleModels::Shape;
using Rear = VehicleModels::Rear;
using Wing = VehicleModels::Spoiler;

// Rows fill these fields by position, and fields left out take the defaults here. The garage cars
// give only name, paint and shape, so changing a default changes them all; the truck overrides
// just hoodCamera.
struct Model {
    const char* name;
    glm::vec4 paint;
    Shape shape;
    bool hoodCamera = true;
    float mass = 1300;    // kg
    float maxSpeed = 60;  // km/h
    float engineTorque = 600;
    float maxSteer = 40;           // degrees
    glm::vec2 camera{2.5f, 6.0f};  // follow camera height, distance
};

// clang-format off
// The wheel set-up (radius, axles 1.6 radii in from the ends) is the one the
// levels were tuned with. Length, width, wheel radius, front axle, rear axle,
// bottom, nose, belt,
// screen base, roof front, roof rear, roof height, rear base, tail, rear, spoiler
const Model cars[VehicleTemplates::count] = {
    {"Hatchback", {0.85f, 0.10f, 0.10f, 1},
     {4.3f, 1.9f, 0.34f, 1.606f, -1.606f, 0.26f, 0.66f, 0.92f, 0.95f, 0.2f, -1.45f, 1.45f, -1.95f, 0.98f, Rear::Hatch, Wing::Roof, false, true}},
    {"Sedan", {0.10f, 0.32f, 0.80f, 1},
     {4.3f, 1.9f, 0.34f, 1.606f, -1.606f, 0.28f, 0.68f, 0.95f, 0.8f, 0.15f, -0.95f, 1.42f, -1.5f, 0.98f, Rear::Boot, Wing::Lip}},
    {"Taxi", {0.98f, 0.78f, 0.08f, 1},
     {4.3f, 1.9f, 0.35f, 1.59f, -1.59f, 0.28f, 0.68f, 0.96f, 0.8f, 0.15f, -1.0f, 1.45f, -1.55f, 1.0f, Rear::Boot, Wing::None, true, true}},
    {"Coupe", {0.95f, 0.72f, 0.10f, 1},
     {4.3f, 1.9f, 0.35f, 1.59f, -1.59f, 0.26f, 0.62f, 0.9f, 0.6f, -0.05f, -0.85f, 1.3f, -1.65f, 0.94f, Rear::Boot, Wing::Wing}},
    {"Estate", {0.16f, 0.50f, 0.26f, 1},
     {4.3f, 1.9f, 0.35f, 1.59f, -1.59f, 0.28f, 0.68f, 0.96f, 0.8f, 0.15f, -1.85f, 1.46f, -2.08f, 1.02f, Rear::Hatch, Wing::None}},
    {"Sports", {0.92f, 0.30f, 0.05f, 1},
     {4.3f, 1.9f, 0.34f, 1.606f, -1.606f, 0.22f, 0.56f, 0.84f, 0.5f, -0.25f, -0.9f, 1.2f, -1.6f, 0.9f, Rear::Boot, Wing::Wing}},
    {"Muscle", {0.10f, 0.10f, 0.12f, 1},
     {4.3f, 1.9f, 0.37f, 1.558f, -1.558f, 0.28f, 0.78f, 1.0f, 0.55f, -0.15f, -1.0f, 1.38f, -1.45f, 1.0f, Rear::Boot, Wing::Lip}},
    {"SUV", {0.45f, 0.47f, 0.50f, 1},
     {4.3f, 1.9f, 0.38f, 1.542f, -1.542f, 0.42f, 0.98f, 1.2f, 1.05f, 0.6f, -1.85f, 1.8f, -2.05f, 1.25f, Rear::Hatch, Wing::None}},
    {"Pickup", {0.65f, 0.30f, 0.10f, 1},
     {4.3f, 1.9f, 0.4f, 1.51f, -1.51f, 0.42f, 0.98f, 1.15f, 0.95f, 0.45f, -0.5f, 1.76f, -0.62f, 1.15f, Rear::Bed, Wing::None}},
    {"Van", {0.95f, 0.95f, 0.95f, 1},
     {4.3f, 1.9f, 0.33f, 1.622f, -1.622f, 0.34f, 0.9f, 1.05f, 1.6f, 1.15f, -2.08f, 1.95f, -2.12f, 1.93f, Rear::Box, Wing::None, false, true}},
    {"Supercar", {0.60f, 0.05f, 0.75f, 1},
     {4.3f, 1.9f, 0.4f, 1.51f, -1.51f, 0.2f, 0.5f, 0.78f, 0.45f, -0.15f, -0.85f, 1.12f, -1.72f, 0.86f, Rear::Boot, Wing::Wing}},
};
// clang-format on

const Model truck{"Truck",
                  {0.15f, 0.35f, 0.75f, 1},
                  {8.0f,  2.5f,  0.5f, 3.2f, -3.2f,     0.55f,      1.55f, 1.7f,  3.9f,  3.7f,
                   2.35f, 2.95f, 2.3f, 1.8f, Rear::Box, Wing::None, false, false, 2.15f, 3.1f},
                  false};

// index is the row in cars, or -1 for the truck; it picks the collider's size and decides whether
// customization is attached. Collider and cameras use that fixed size while the look uses m.shape,
// so a new body shape alters the collider only through the wheel radius, which sets its height.
void buildVehicle(GameObject& root, const Model& m, int index, const VehicleTemplates::Fit& fit) {
    const glm::vec3 s = index >= 0 ? VehicleTemplates::carSize : VehicleTemplates::truckSize;
    const Shape& shape = m.shape;
    // The box's centre is half its height above this, so its underside is level with the wheel
    // centres: 0.34 above the ground for the Hatchback.
    const float ride = shape.wheelRadius;  // chassis underside above the ground
    auto& body = root.addComponent<platform::RigidBody>();
    body.setMass(m.mass);
    body.setNeverSleep(true);
    body.setInterpolate(true);
    // The chassis collider: the parking lines and bays test against it.
    PropKit::solid(root, {0, ride + s.y * 0.5f, 0}, {s.x, s.y, s.z});
    // This order must match wheelPosition, since one index selects the name, the position, the
    // controller's wheel and the object that gets the look.
    const char* names[] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    const float r = shape.wheelRadius;
    auto& controller = root.addComponent<platform::VehicleController>();
    controller.maxSpeed = m.maxSpeed;
    controller.engineTorque = m.engineTorque;
    controller.maxSteerAngle = controller.resetSteerAngle = m.maxSteer;
    std::array<GameObject*, 4> wheelObjects{};
    for (int i = 0; i < 4; ++i) {
        // The wheel object is posed by the car (steer, spin, camber); its
        // look lies along its x axis.
        auto& wheel = PropKit::anchor(root, names[i], VehicleModels::wheelPosition(shape, i));
        wheelObjects[size_t(i)] = &wheel;
        auto& physicsWheel = wheel.addComponent<platform::VehicleWheel>();
        physicsWheel.radius = r;
        controller.wheels[size_t(i)] = physicsWheel.ref<platform::VehicleWheel>();
    }
    // Has to follow the loop above, as the wheels' looks are hung under the objects made there.
    const VehicleModels::Parts parts =
        VehicleModels::build(root, m.name, shape, m.paint, wheelObjects);
    // The camera points are measured from the collider's box: the target on its top, the forward
    // and back ones at 0.6 of its height on the front and rear faces, the back one turned by 180
    // degrees to look behind.
    PropKit::anchor(root, VehicleTemplates::camTarget, {0, ride + s.y, 0});
    PropKit::anchor(root, VehicleTemplates::forwardCamera, {0, ride + s.y * 0.6f, s.z * 0.5f});
    PropKit::anchor(root, VehicleTemplates::backCamera, {0, ride + s.y * 0.6f, -s.z * 0.5f})
        .setLocalRotation(platform::eulerDegrees(0, 180, 0));
    if (m.hoodCamera)
        PropKit::anchor(root, VehicleTemplates::hoodCamera, {0, ride + s.y * 0.8f, s.z * 0.2f});
    if (index >= 0) {
        // Only garage cars get this. The controller, wheels and materials it refers to exist by
        // now.
        auto& looks = root.addComponent<vehicledata>();
        looks.controller = controller.ref<platform::VehicleController>();
        looks.wheels = controller.wheels;
        looks.bodymaterial = {parts.body};
        // Without a sign or stripe no part uses body2, so it is not listed; the same goes for the
        // spoiler's material below. The Sedan thus lists a spoiler but no second colour.
        if (parts.hasBody2) looks.bodymaterial2 = {parts.body2};
        looks.WindowTintmaterial = {parts.glass};
        looks.rimmaterial = {parts.rim};
        looks.calipermaterial = {parts.caliper};
        if (shape.spoiler != Wing::None) looks.spoilermaterial = {parts.spoiler};
        for (GameObject* l : parts.lights)
            looks.lights.push_back(l->ref());
        // Comes after the lists are set. The index is also the row in cars, so moving a row would
        // pair a car with another index here.
        VehicleCatalogue::game().fill(looks, index);
    }
    auto& cam = root.addComponent<platform::VehicleCameraConfig>();
    cam.height = m.camera.x;
    cam.distance = m.camera.y;
    // Runs last, so the callback finds the vehicle complete; an empty fit is skipped.
    if (fit) fit(root);
}

// ------------------------------------------------ opponent and traffic cars

struct PathCarModel {
    // Also starts the names of the meshes and most materials. As it differs from the garage car's
    // name, the borrowed shape keeps its paint apart from that car's.
    const char* name;
    glm::vec4 paint;
    float carSpeed;
    int look;  // the garage vehicle whose shape it has
};

const PathCarModel opponentModel{"Opponent", {0.95f, 0.85f, 0.05f, 1}, 5.2f, 5};
// The last number is a row in cars: 9 is the Van, 2 the Taxi, 1 the Sedan, and the opponent's 5 is
// the Sports. Reordering cars would change these looks.
const PathCarModel trafficModels[] = {
    {"Traffic Van", {0.30f, 0.55f, 0.85f, 1}, 4.0f, 9},
    {"Traffic Taxi", {0.98f, 0.75f, 0.05f, 1}, 5.0f, 2},
    {"Traffic Saloon", {0.55f, 0.10f, 0.12f, 1}, 4.5f, 1},
};

// Walks the tree depth first, an object before its children, and appends to out without clearing
// it. An object without a MeshView adds nothing, but its children are still searched.
void collectViews(GameObject& o, std::vector<platform::Ref<platform::MeshView>>& out) {
    if (auto* v = o.getComponent<platform::MeshView>()) out.push_back(v->ref<platform::MeshView>());
    for (const auto& c : o.children())
        collectViews(*c, out);
}

// A car driven along a path: the look of a garage vehicle under `Body` (so it
// can face backwards), a kinematic body the player's car collides with, four
// wheels, brake lights and a see-through material of its own.
void buildPathCar(GameObject& root, const PathCarModel& m, parkline::PathCar& car) {
    const glm::vec3 s = VehicleTemplates::carSize;
    const Shape& shape = cars[m.look].shape;
    const float r = shape.wheelRadius;
    auto& body = PropKit::anchor(root, "Body");
    car.Body = body.ref();
    std::array<GameObject*, 4> wheels{};
    for (size_t i = 0; i < 4; ++i) {
        auto& wheel = PropKit::anchor(body, "Wheel" + std::to_string(i),
                                      VehicleModels::wheelPosition(shape, int(i)));
        wheels[i] = &wheel;
        car.Wheel.push_back(wheel.ref());
    }
    VehicleModels::build(body, m.name, shape, m.paint, wheels);
    // Taken before the brake lights are added, so mrenderer holds the views of the body and wheels
    // but not of those lights.
    collectViews(body, car.mrenderer);
    for (float side : {-1.0f, 1.0f}) {
        // Centred on the tail light but slightly larger (0.4 by 0.12 against 0.38 by 0.1) and
        // reaching further back, so it covers that light when active.
        auto& light = PropKit::boxPart(
            body, side < 0 ? "brakeLightL" : "brakeLightR",
            {side * shape.width * 0.36f, shape.tail - 0.13f, -shape.length * 0.5f - 0.03f},
            {0.4f, 0.12f, 0.05f}, "brake light", {1, 0.05f, 0.05f, 1});
        light.setActive(false);
        car.brakeLights.push_back(light.ref());
    }
    // A clone, because setting alpha and transparency on the named material itself would reach its
    // other users; this way each built car has its own.
    auto glass = PropKit::material(std::string(m.name) + " see-through", m.paint)->clone();
    glass->color.a = 0.35f;
    glass->transparent = true;
    car.fadingmat = glass;
    car.carSpeed = m.carSpeed;
    car.ApplyBrakes = true;
    car.useBrakeLights = true;
    auto& rb = root.addComponent<platform::RigidBody>();
    rb.setKinematic(true);
    // The collider is on the root rather than on Body, so turning Body round leaves it in place.
    PropKit::solid(root, {0, r + s.y * 0.5f, 0}, s);
}

}  // namespace

platform::Template VehicleTemplates::opponent() {
    // The controller is added first, as an argument, so buildPathCar can fill in its PathCar
    // fields. opponentModel has static lifetime, so the lambda needs no capture.
    return {opponentModel.name, [](GameObject& root) {
                buildPathCar(root, opponentModel, root.addComponent<parkline::AIController>());
            }};
}

std::vector<platform::Template> VehicleTemplates::traffic() {
    std::vector<platform::Template> out;
    // m refers to an element of trafficModels, which has static lifetime, so the reference in the
    // lambda stays valid after this returns. With a copy as the loop variable it would dangle.
    for (const auto& m : trafficModels)
        out.push_back({m.name, [&m](GameObject& root) {
                           auto& follower = root.addComponent<platform::SplineFollower>();
                           follower.faceAlongPath = true;
                           buildPathCar(root, m, root.addComponent<parkline::TrafficController>());
                       }});
    return out;
}

// Gives one template per row of cars, in row order, so a template's position equals the index
// passed to buildVehicle. i and fit are captured by value because the templates outlive this call.
std::vector<platform::Template> VehicleTemplates::vehicles(Fit fit) {
    std::vector<platform::Template> out;
    for (int i = 0; i < count; ++i)
        out.push_back(
            {cars[i].name, [i, fit](GameObject& root) { buildVehicle(root, cars[i], i, fit); }});
    return out;
}

// Index -1 selects the truck's collider size and leaves out the customization data. The template
// is called SecondmodeTruck, while the truck's meshes and materials take their names from the
// model's name, "Truck".
platform::Template VehicleTemplates::SecondmodeTruck(Fit fit) {
    return {"SecondmodeTruck", [fit](GameObject& root) { buildVehicle(root, truck, -1, fit); }};
}

}  // namespace parkline
