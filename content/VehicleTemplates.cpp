#include "content/VehicleTemplates.h"

#include "content/PropKit.h"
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

struct Model {
    const char* name;
    glm::vec4 paint;
    glm::vec3 size;     // chassis footprint
    float cabinLength;  // share of the length under the roof
    float wheelRadius;
    bool hoodCamera;
    bool cabForward = false;  // the cabin sits at the front (trucks)
    float mass = 1300;        // kg
    float maxSpeed = 60;      // km/h
    float engineTorque = 600;
    float maxSteer = 40;           // degrees
    glm::vec2 camera{2.5f, 6.0f};  // follow camera height, distance
};

// Eleven cars, from the starter hatchback to the big SUV.
const Model cars[VehicleTemplates::count] = {
    {"Hatchback", {0.85f, 0.10f, 0.10f, 1}, VehicleTemplates::carSize, 0.50f, 0.34f, true},
    {"Compact", {0.10f, 0.35f, 0.85f, 1}, VehicleTemplates::carSize, 0.48f, 0.34f, true},
    {"Sedan", {0.95f, 0.95f, 0.95f, 1}, VehicleTemplates::carSize, 0.45f, 0.35f, true},
    {"Coupe", {0.95f, 0.75f, 0.10f, 1}, VehicleTemplates::carSize, 0.38f, 0.35f, true},
    {"Estate", {0.15f, 0.55f, 0.25f, 1}, VehicleTemplates::carSize, 0.60f, 0.35f, true},
    {"Roadster", {0.60f, 0.10f, 0.60f, 1}, VehicleTemplates::carSize, 0.30f, 0.34f, true},
    {"Muscle", {0.10f, 0.10f, 0.12f, 1}, VehicleTemplates::carSize, 0.40f, 0.37f, true},
    {"Crossover", {0.55f, 0.55f, 0.58f, 1}, VehicleTemplates::carSize, 0.55f, 0.38f, true},
    {"Pickup", {0.70f, 0.35f, 0.10f, 1}, VehicleTemplates::carSize, 0.35f, 0.40f, true},
    {"Sports", {0.95f, 0.30f, 0.05f, 1}, VehicleTemplates::carSize, 0.34f, 0.33f, true},
    {"SUV", {0.05f, 0.20f, 0.30f, 1}, VehicleTemplates::carSize, 0.58f, 0.40f, true},
};

const Model truck{
    "Truck", {0.95f, 0.95f, 0.92f, 1}, VehicleTemplates::truckSize, 0.28f, 0.50f, false, true};

void buildVehicle(GameObject& root, const Model& m, const VehicleTemplates::Fit& fit) {
    const glm::vec3 s = m.size;
    const float ride = m.wheelRadius;  // chassis underside above the ground
    const std::string paint = std::string(m.name) + " paint";
    PropKit::boxPart(root, "body", {0, ride + s.y * 0.25f, 0}, {s.x, s.y * 0.5f, s.z}, paint,
                     m.paint);
    const float cabinZ = m.cabForward ? s.z * 0.5f * (1 - m.cabinLength) : -s.z * 0.05f;
    PropKit::boxPart(root, "cabin", {0, ride + s.y * 0.72f, cabinZ},
                     {s.x * 0.9f, s.y * 0.44f, s.z * m.cabinLength}, paint, m.paint);
    auto& body = root.addComponent<platform::RigidBody>();
    body.setMass(m.mass);
    body.setNeverSleep(true);
    body.setInterpolate(true);
    // The chassis collider: the parking lines and bays test against it.
    PropKit::solid(root, {0, ride + s.y * 0.5f, 0}, {s.x, s.y, s.z});
    struct Wheel {
        const char* name;
        float side, end;
    };
    // Left is -X: the renderer shows +X on the right of a view along +Z.
    const Wheel wheels[] = {
        {"wheelFL", -1, 1}, {"wheelFR", 1, 1}, {"wheelRL", -1, -1}, {"wheelRR", 1, -1}};
    const float r = m.wheelRadius;
    auto& controller = root.addComponent<platform::VehicleController>();
    controller.maxSpeed = m.maxSpeed;
    controller.engineTorque = m.engineTorque;
    controller.maxSteerAngle = controller.resetSteerAngle = m.maxSteer;
    for (size_t i = 0; i < 4; ++i) {
        const Wheel& w = wheels[i];
        // The wheel object is posed by the car (steer, spin, camber); the tyre
        // mesh under it lies on its side.
        auto& wheel = PropKit::anchor(
            root, w.name, {w.side * (s.x * 0.5f - 0.1f), r, w.end * (s.z * 0.5f - r * 1.6f)});
        auto& physicsWheel = wheel.addComponent<platform::VehicleWheel>();
        physicsWheel.radius = r;
        controller.wheels[i] = physicsWheel.ref<platform::VehicleWheel>();
        auto& tyre = PropKit::part(wheel, "tyre", {0, 0, 0}, "wheel " + std::to_string(r),
                                   [r] { return platform::MeshBuilder::cylinder(r, 0.25f); },
                                   "tyre", {0.08f, 0.08f, 0.08f, 1});
        tyre.setLocalRotation(platform::eulerDegrees(0, 0, 90));
    }
    PropKit::anchor(root, VehicleTemplates::camTarget, {0, ride + s.y, 0});
    PropKit::anchor(root, VehicleTemplates::forwardCamera, {0, ride + s.y * 0.6f, s.z * 0.5f});
    PropKit::anchor(root, VehicleTemplates::backCamera, {0, ride + s.y * 0.6f, -s.z * 0.5f})
        .setLocalRotation(platform::eulerDegrees(0, 180, 0));
    if (m.hoodCamera)
        PropKit::anchor(root, VehicleTemplates::hoodCamera, {0, ride + s.y * 0.8f, s.z * 0.2f});
    auto& cam = root.addComponent<platform::VehicleCameraConfig>();
    cam.height = m.camera.x;
    cam.distance = m.camera.y;
    if (fit) fit(root);
}

// ------------------------------------------------ opponent and traffic cars

struct PathCarModel {
    const char* name;
    glm::vec4 paint;
    float carSpeed;
};

const PathCarModel opponentModel{"Opponent", {0.95f, 0.85f, 0.05f, 1}, 5.2f};
const PathCarModel trafficModels[] = {
    {"Traffic Van", {0.30f, 0.55f, 0.85f, 1}, 4.0f},
    {"Traffic Taxi", {0.98f, 0.75f, 0.05f, 1}, 5.0f},
    {"Traffic Saloon", {0.55f, 0.10f, 0.12f, 1}, 4.5f},
};

// A car driven along a path: the look under `Body` (so it can face
// backwards), a kinematic body the player's car collides with, four wheels,
// brake lights and a see-through material of its own.
void buildPathCar(GameObject& root, const PathCarModel& m, parkline::PathCar& car) {
    const glm::vec3 s = VehicleTemplates::carSize;
    const float r = 0.34f;
    auto& body = PropKit::anchor(root, "Body");
    car.Body = body.ref();
    const std::string paint = std::string(m.name) + " paint";
    auto view = [&car](GameObject& part) {
        car.mrenderer.push_back(part.getComponent<platform::MeshView>()->ref<platform::MeshView>());
    };
    view(PropKit::boxPart(body, "body", {0, r + s.y * 0.25f, 0}, {s.x, s.y * 0.5f, s.z}, paint,
                          m.paint));
    view(PropKit::boxPart(body, "cabin", {0, r + s.y * 0.72f, -s.z * 0.05f},
                          {s.x * 0.9f, s.y * 0.44f, s.z * 0.5f}, paint, m.paint));
    for (float side : {-1.0f, 1.0f}) {
        auto& light = PropKit::boxPart(body, side < 0 ? "brakeLightL" : "brakeLightR",
                                       {side * s.x * 0.35f, r + s.y * 0.35f, -s.z * 0.5f - 0.02f},
                                       {0.4f, 0.15f, 0.05f}, "brake light", {1, 0.05f, 0.05f, 1});
        light.setActive(false);
        car.brakeLights.push_back(light.ref());
    }
    const float wheelX[] = {-1, 1, -1, 1}, wheelZ[] = {1, 1, -1, -1};
    for (size_t i = 0; i < 4; ++i) {
        auto& wheel = PropKit::anchor(
            body, "Wheel" + std::to_string(i),
            {wheelX[i] * (s.x * 0.5f - 0.1f), r, wheelZ[i] * (s.z * 0.5f - r * 1.6f)});
        auto& tyre = PropKit::part(wheel, "tyre", {0, 0, 0}, "wheel " + std::to_string(r),
                                   [r] { return platform::MeshBuilder::cylinder(r, 0.25f); },
                                   "tyre", {0.08f, 0.08f, 0.08f, 1});
        tyre.setLocalRotation(platform::eulerDegrees(0, 0, 90));
        car.Wheel.push_back(wheel.ref());
    }
    auto glass = PropKit::material(std::string(m.name) + " see-through", m.paint)->clone();
    glass->color.a = 0.35f;
    glass->transparent = true;
    car.fadingmat = glass;
    car.carSpeed = m.carSpeed;
    car.ApplyBrakes = true;
    car.useBrakeLights = true;
    auto& rb = root.addComponent<platform::RigidBody>();
    rb.setKinematic(true);
    PropKit::solid(root, {0, r + s.y * 0.5f, 0}, s);
}

}  // namespace

platform::Template VehicleTemplates::opponent() {
    return {opponentModel.name, [](GameObject& root) {
                buildPathCar(root, opponentModel, root.addComponent<parkline::AIController>());
            }};
}

std::vector<platform::Template> VehicleTemplates::traffic() {
    std::vector<platform::Template> out;
    for (const auto& m : trafficModels)
        out.push_back({m.name, [&m](GameObject& root) {
                           auto& follower = root.addComponent<platform::SplineFollower>();
                           follower.faceAlongPath = true;
                           buildPathCar(root, m, root.addComponent<parkline::TrafficController>());
                       }});
    return out;
}

std::vector<platform::Template> VehicleTemplates::vehicles(Fit fit) {
    std::vector<platform::Template> out;
    for (const auto& m : cars)
        out.push_back({m.name, [&m, fit](GameObject& root) { buildVehicle(root, m, fit); }});
    return out;
}

platform::Template VehicleTemplates::SecondmodeTruck(Fit fit) {
    return {"SecondmodeTruck", [fit](GameObject& root) { buildVehicle(root, truck, fit); }};
}

}  // namespace parkline
