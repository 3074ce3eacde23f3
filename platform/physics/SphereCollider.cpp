/*
 * Builds a Bullet sphere from the radius and the object's scale, reporting a bad size through the
 * error text.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/BlockPool.h"
#include "platform/physics/ShapeChecks.h"

namespace platform {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale,
                                                             std::string& error) const {
    // Stored radii are not checked in setRadius(), so the scaled product is tested here: 0.5 at
    // scale (1, 3, 2) gives 1.5.
    const float r = radius_ * maxComponent(scale);
    if (!positiveFinite(r)) {
        error = "sphere radius " + std::to_string(r) + " must be positive and finite";
        return nullptr;
    }
    return std::make_unique<PoolBacked<btSphereShape>>(r);
}

}  // namespace platform
