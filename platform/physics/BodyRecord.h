// The physics world's bookkeeping for one body while it is attached: its
// Bullet body, compound shape, colliders and actions. Internal to physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Pose.h"
#include "platform/physics/ColliderRecord.h"

namespace platform {

class RigidBody;

struct BodyRecord {
    // Records come and go with a level's props: from the block pool.
    static void* operator new(size_t bytes) { return BlockPool::take(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { BlockPool::give(p, bytes); }

    uint32_t id = 0;
    RigidBody* body = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    std::vector<btActionInterface*> actions;
    bool actionsInWorld = false;
    bool inWorld = false;
    bool kinematicMode = false;
    bool queued = false;
    bool rebuild = true;  // compound, mass or mode changed
    uint64_t stamp = 0;
    Pose lastGood;           // last finite pose written or followed
    Pose previous, current;  // for interpolation
};

}  // namespace platform
