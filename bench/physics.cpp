// One physics step of a level: a car driving circles through trigger zones,
// N static props, 30 triggers, contacts dispatched; beside it a bare Bullet
// world with the same bodies and no wrapper, the limit to compare with.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/testsupport/DriveTestLevel.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

using namespace platform;

namespace {

constexpr int kTriggers = 30;
// 150 steps of 0.02 s are 3 s of driving before timing starts, so neither loop measures the car
// pulling away from rest.
constexpr int kWarmUp = 150;
constexpr float kStep = 1.0f / 50.0f;

// Props on a 3 m grid outside the car's circle; triggers on the circle.
glm::vec3 propPosition(int i) {
    // Walks outward ring by ring until index i falls inside one. Ring 0 is 9 cells a side, so 4 *
    // 8 = 32 props with half = 12; ring 1 holds 40 and ring 2 holds 48. For i = 40, placed is 32
    // and k is 8, giving edge 0, step 8, a = -15 + 24 = 9 and the position (9, 0.5, -9).
    int ring = 0, placed = 0;
    while (true) {
        const int side = 9 + 2 * ring;  // cells per side of this square ring
        const int cells = 4 * (side - 1);
        if (i < placed + cells) {
            // Each edge takes side - 1 cells and leaves its last corner to the next edge, so no
            // corner gets two props.
            const int k = i - placed, edge = k / (side - 1), step = k % (side - 1);
            const float half = (side - 1) * 1.5f;
            const float a = -half + step * 3.0f;
            const glm::vec2 xz[] = {{a, -half}, {half, a}, {-a, half}, {-half, -a}};
            return {xz[edge].x, 0.5f, xz[edge].y + 6.0f};
        }
        placed += cells;
        ++ring;
    }
}
// The circle has radius 4.5 and is centred at x = 4.5, so it passes through the origin, where zone
// 15 (half a turn) stands. Neighbours are about 0.94 m apart and the boxes 1 m wide, so they
// overlap and leave no gap along the circle.
glm::vec3 triggerPosition(int i) {
    const float a = 6.2831853f * i / kTriggers;
    return {4.5f * std::cos(a) + 4.5f, 1.0f, 4.5f * std::sin(a)};
}

struct Counter : Component {
    long events = 0;
    void onTriggerEnter(const Contact&) override { ++events; }
    void onTriggerStay(const Contact&) override { ++events; }
    void onTriggerExit(const Contact&) override { ++events; }
};

void ParklineStep(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    MemoryPrefStore prefs;
    Device device;
    Engine engine(prefs, device);
    engine.construct([&] {
        GameObject& ground = engine.createObject("Ground");
        ground.setLocalPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({400, 1, 400});
        for (int i = 0; i < props; ++i) {
            GameObject& p = engine.createObject("Prop");
            p.setLocalPosition(propPosition(i));
            p.addComponent<BoxCollider>();
        }
        for (int i = 0; i < kTriggers; ++i) {
            GameObject& t = engine.createObject("Zone");
            t.setTag("finishline");
            t.setLocalPosition(triggerPosition(i));
            auto& c = t.addComponent<BoxCollider>();
            c.setSize({1, 2, 1});
            c.setTrigger(true);
        }
    });
    GameObject& car = DriveTestLevel::buildCar(engine, Pose{});
    auto& counter = car.addComponent<Counter>();
    auto& vc = *car.getComponent<VehicleController>();
    vc.maxSpeed = 15;
    DrivingControls& controls = DrivingControls::of(engine);
    controls.gasPressed = true;
    controls.rightPressed = true;
    PhysicsWorld& world = PhysicsWorld::of(engine);
    for (int i = 0; i < kWarmUp; ++i)
        engine.step(kStep);
    for (auto _ : state) {
        // Only the controller's and the physics world's fixed steps are timed; the warm-up above
        // goes through the whole engine step.
        vc.fixedStep();
        world.fixedStep(kStep);
    }
    state.counters["events/step"] =
        benchmark::Counter(double(counter.events), benchmark::Counter::kAvgIterations);
}

// The same bodies straight on Bullet: no wrapper, no contact scan.
void BareBulletStep(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const bool forceAabbs = state.range(1) != 0;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // When true, Bullet recomputes the bounding box of every object in each step, static ones
    // included; when false, only those of active objects. Running both shows what that costs as
    // the props grow.
    world.setForceUpdateAllAabbs(forceAabbs);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Takes half extents, unlike setSize above: the ground's 400 x 1 x 400 becomes 200, 0.5, 200.
    // Bullet keeps raw pointers, so the two vectors own the shapes and objects for the whole run.
    auto addStatic = [&](const glm::vec3& pos, const glm::vec3& half, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(pos.x, pos.y, pos.z));
        if (trigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(t);
            // No contact response means overlaps are still detected but do not push the car.
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
            return;
        }
        // Mass 0 makes the body static. With no motion state to supply a pose, the transform must
        // be set before addRigidBody, which computes the broadphase box from it.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setWorldTransform(t);
        world.addRigidBody(rb.get());
        objects.push_back(std::move(rb));
    };
    addStatic({0, -0.5f, 0}, {200, 0.5f, 200}, false);
    for (int i = 0; i < props; ++i)
        addStatic(propPosition(i), {0.5f, 0.5f, 0.5f}, false);
    for (int i = 0; i < kTriggers; ++i)
        addStatic(triggerPosition(i), {0.5f, 1, 0.5f}, true);

    // The car: two boxes in a compound, centre of mass low, four ray wheels.
    btCompoundShape compound;
    // Bullet takes the compound's origin as the centre of mass, so raising both boxes puts the
    // mass low. The body spans y -0.05 to 0.55 and the cabin rests on it from 0.55 to 1.05.
    btBoxShape body(btVector3(0.9f, 0.3f, 2.1f)), cabin(btVector3(0.8f, 0.25f, 1.1f));
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(0, 0.25f, 0));
    compound.addChildShape(t, &body);
    t.setOrigin(btVector3(0, 0.8f, -0.2f));
    compound.addChildShape(t, &cabin);
    btVector3 inertia;
    compound.calculateLocalInertia(1200, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &compound, inertia);
    btRigidBody chassis(info);
    // Starts at ride height: wheel mounts at 0.35 + 0.08 = 0.43, less 0.2 rest length and 0.33
    // radius, reach 0.10 below ground. Bullet scales stiffness by chassis mass, so four springs at
    // that compression give 4 * 24.5 * 0.10 = 9.8, which balances gravity.
    t.setOrigin(btVector3(0, 0.35f, 0));
    chassis.setWorldTransform(t);
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);
    btDefaultVehicleRaycaster rays(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle(tuning, &chassis, &rays);
    vehicle.setCoordinateSystem(0, 1, 2);
    const float wx = 0.8f, wz = 1.35f;
    for (int i = 0; i < 4; ++i) {
        // Even indices sit at -x and odd at +x; 0 and 1 are the front pair, which drive() steers,
        // and 2 and 3 the rear pair, which it powers.
        const btVector3 at(i % 2 ? wx : -wx, 0.08f, i < 2 ? wz : -wz);
        btWheelInfo& w = vehicle.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.33f,
                                          tuning, i < 2);
        w.m_suspensionStiffness = 24.5f;
        w.m_frictionSlip = 2.0f;
        w.m_maxSuspensionForce = 1200 * 9.81f;
    }
    world.addAction(&vehicle);
    auto drive = [&] {
        const float kmh = vehicle.getCurrentSpeedKmHour();
        const float force = kmh < 15 ? 3000.0f : 0.0f;
        for (int i = 0; i < 2; ++i)
            vehicle.setSteeringValue(0.7f, i);
        for (int i = 2; i < 4; ++i)
            vehicle.applyEngineForce(force, i);
    };
    for (int i = 0; i < kWarmUp; ++i) {
        drive();
        // Zero substeps makes Bullet advance exactly one step of the given length, with no
        // accumulator that could run none or several.
        world.stepSimulation(kStep, 0, kStep);
    }
    for (auto _ : state) {
        drive();
        world.stepSimulation(kStep, 0, kStep);
    }
    // The vehicle, chassis and objects were declared after the world and are destroyed before it,
    // so they are taken out first; otherwise its destructor would follow dangling pointers.
    // removeCollisionObject handles the rigid bodies among them too.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& o : objects)
        world.removeCollisionObject(o.get());
}

}  // namespace

BENCHMARK(ParklineStep)->Arg(50)->Arg(200)->Arg(300)->Arg(800);
// Eight runs: each prop count of ParklineStep with the bounding box update off and on.
BENCHMARK(BareBulletStep)
    ->ArgNames({"props", "forceAabbs"})
    ->ArgsProduct({{50, 200, 300, 800}, {0, 1}});
