// What a ray query reports about the first collider it hit. Pointers are
// valid until the scene changes; keep a Ref for longer.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's own object (a child of the car for a car's wheel arch).
    GameObject* object = nullptr;
    // The body the collider belongs to, or null for a static collider.
    RigidBody* body = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Whether a query sees trigger volumes.
enum class QueryTriggers { Ignore, Hit };

}  // namespace platform
