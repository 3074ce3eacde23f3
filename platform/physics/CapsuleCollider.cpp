/*
 * Turns a radius, a total height and an axis into a Bullet capsule at world scale; a setter on an
 * attached collider queues it for a rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/BlockPool.h"
#include "platform/physics/ShapeChecks.h"

namespace platform {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}
void CapsuleCollider::setAxis(Axis a) {
    axis_ = a;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale,
                                                              std::string& error) const {
    const int a = static_cast<int>(axis_);
    // Checked before `a` indexes the scale, since a cast can put other integers into the enum.
    if (a < 0 || a > 2) {
        error = "capsule axis " + std::to_string(a) + " is not 0, 1 or 2";
        return nullptr;
    }
    // Radius scales with the two cross axes, height with the long one.
    const float cross = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    // With scale (3, 1, 2) on Y, the larger cross scale 3 turns radius 0.5 into 1.5.
    const float r = radius_ * cross;
    const float h = height_ * scale[a];
    if (!positiveFinite(r) || !positiveFinite(h)) {
        error = "capsule radius " + std::to_string(r) + " and height " + std::to_string(h) +
                " must be positive and finite";
        return nullptr;
    }
    // Bullet takes the length between the cap centres: radius 0.5 and height 2 give 1. Radius 1.5
    // and height 2 would give -1, so zero leaves a sphere.
    const float cylinder = std::max(0.0f, h - 2.0f * r);
    switch (axis_) {
        case Axis::X:
            return std::make_unique<PoolBacked<btCapsuleShapeX>>(r, cylinder);
        case Axis::Z:
            return std::make_unique<PoolBacked<btCapsuleShapeZ>>(r, cylinder);
        default:
            return std::make_unique<PoolBacked<btCapsuleShape>>(r, cylinder);
    }
}

}  // namespace platform
