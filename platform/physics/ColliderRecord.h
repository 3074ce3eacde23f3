// The physics world's bookkeeping for one collider while it is attached.
// Internal to platform/physics; the component holds a pointer to it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Pose.h"

namespace platform {

class Collider;
struct BodyRecord;

// Stored in btCollisionObject::userIndex to tell what userPointer is.
enum RecordKind : int { kNotOurs = 0, kColliderRecord = 1, kBodyRecord = 2 };

// Changes when the pose of the object or of any parent up to `stop` is set,
// or when the parent chain changes.
inline uint64_t poseStamp(const GameObject* o, const GameObject* stop = nullptr) {
    uint64_t h = 1469598103934665603ull;
    for (; o && o != stop; o = o->parent()) {
        h = (h ^ o->poseVersion()) * 1099511628211ull;
        h = (h ^ reinterpret_cast<uintptr_t>(o)) * 1099511628211ull;
    }
    return h;
}

struct ColliderRecord {
    // Records come and go with a level's props: from the block pool.
    static void* operator new(size_t bytes) { return BlockPool::take(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { BlockPool::give(p, bytes); }

    uint32_t id = 0;
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    // The body it belongs to: a solid child of its compound or a trigger
    // following it. Null for static colliders.
    BodyRecord* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Own Bullet object: static colliders and every trigger.
    std::unique_ptr<btCollisionObject> own;
    bool ownInWorld = false;
    int child = -1;                 // index in the body's compound
    size_t slot = 0;                // index in the world's record list
    size_t staticIndex = SIZE_MAX;  // slot in the world's static list
    uint64_t stamp = 0;             // poseStamp at the last placement
    glm::vec3 builtScale{0.0f};
    Pose local;  // triggers on a body: pose relative to the body's object
    bool queued = false;
    bool placed = false;  // in the simulation (not waiting, not failed)
    bool trigger = false;
};

}  // namespace platform
