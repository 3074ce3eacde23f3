// The convex hull of a point cloud in the object's local axes. Fewer than
// four points, non-finite points or a flat cloud are errors.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class ConvexHullCollider : public Collider {
public:
    std::string_view className() const override { return "ConvexHullCollider"; }
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale,
                                                 std::string& error) const override;

private:
    std::vector<glm::vec3> points_;
};

}  // namespace platform
