#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    uint64_t steps = 0;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    return engine.addSystem<PhysicsWorld>(engine);
}

glm::vec3 PhysicsWorld::gravity() const {
    const btVector3 g = impl_->world.getGravity();
    return {g.x(), g.y(), g.z()};
}
void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(btVector3(g.x, g.y, g.z));
}

bool PhysicsWorld::raycast(const glm::vec3&, const glm::vec3&, float, RaycastHit&,
                           QueryTriggers) const {
    return false;
}

void PhysicsWorld::sync() {}
size_t PhysicsWorld::bodyCount() const {
    return 0;
}
size_t PhysicsWorld::colliderCount() const {
    return 0;
}
uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::fixedStep(double dt) {
    sync();
    impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
    ++impl_->steps;
}
void PhysicsWorld::objectDestroyed(GameObject&) {}
void PhysicsWorld::sceneLoaded() {}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}
btRigidBody* PhysicsWorld::bulletBody(RigidBody&) {
    return nullptr;
}

void PhysicsWorld::attach(RigidBody&) {}
void PhysicsWorld::detach(RigidBody&) {}
void PhysicsWorld::bodyChanged(RigidBody&) {}
void PhysicsWorld::attach(Collider&) {}
void PhysicsWorld::detach(Collider&) {}
void PhysicsWorld::colliderChanged(Collider&, bool) {}

}  // namespace platform
