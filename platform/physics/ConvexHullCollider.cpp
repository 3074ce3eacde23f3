/*
 * Builds a Bullet hull from a scaled copy of the points, refusing clouds that enclose no volume.
 */
#include "platform/physics/ConvexHullCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ShapeChecks.h"

namespace platform {

void ConvexHullCollider::setPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::buildShape(const glm::vec3& scale,
                                                                 std::string& error) const {
    if (points_.size() < 4) {
        error = "convex hull needs at least 4 points, has " + std::to_string(points_.size());
        return nullptr;
    }
    std::vector<glm::vec3> scaled;
    scaled.reserve(points_.size());
    for (const glm::vec3& p : points_) {
        if (!finite(p)) {
            error = "convex hull point " + describe(p) + " is not finite";
            return nullptr;
        }
        scaled.push_back(p * scale);
    }
    // Tested after scaling, because a zero scale on one axis flattens a cloud that was solid
    // before.
    if (!spansVolume(scaled)) {
        error = "convex hull points are flat (they enclose no volume)";
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips the bounds update for each point; recalcLocalAabb then does it once for
    // the whole cloud.
    for (const glm::vec3& p : scaled)
        hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->recalcLocalAabb();
    // Drops points that are not hull vertices, leaving fewer to search in collision tests.
    hull->optimizeConvexHull();
    return hull;
}

}  // namespace platform
