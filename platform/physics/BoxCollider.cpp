#include "platform/physics/BoxCollider.h"

// The pooled box below compiles Bullet's own inline box functions here, and
// GCC flags one of them (a plane filled in by a switch over every case).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/BlockPool.h"
#include "platform/physics/ShapeChecks.h"

namespace platform {

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale,
                                                          std::string& error) const {
    const glm::vec3 half = size_ * scale * 0.5f;
    if (!positiveFinite(half)) {
        error = "box size " + describe(size_ * scale) + " must be positive and finite";
        return nullptr;
    }
    auto box = std::make_unique<PoolBacked<btBoxShape>>(btVector3(half.x, half.y, half.z));
    // The margin lies inside the box; keep it small for thin boxes.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace platform
