// A smooth path through control points (centripetal Catmull-Rom), open or
// closed, sampled by arc length. Points are in the path object's local space,
// or taken from its active children; world queries follow the object's pose.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class SplinePath : public Component {
public:
    std::string_view className() const override { return "SplinePath"; }

    void setPoints(std::vector<glm::vec3> localPoints, bool closed = false);
    // Control points := the positions of the active direct children, in order.
    void setPointsFromChildren(bool closed = false);
    const std::vector<glm::vec3>& points() const { return points_; }
    bool closed() const { return closed_; }

    // Arc length in world units (object scale included). Fewer than two
    // points give 0.
    float length() const;
    // World position and unit tangent at `distance` along the path (clamped
    // on an open path, wrapped on a closed one).
    glm::vec3 positionAt(float distance) const;
    glm::vec3 tangentAt(float distance) const;
    // Distance along the path of the sample closest to a world point.
    float closestDistance(const glm::vec3& worldPoint) const;

private:
    void rebuild();
    glm::vec3 localPosition(float distance) const;
    glm::vec3 evaluate(size_t segment, float t) const;

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    // Arc-length table in local units: samples_[i] at cumulative_[i].
    std::vector<glm::vec3> samples_;
    std::vector<float> cumulative_;
};

}  // namespace platform
