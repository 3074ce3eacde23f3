// A capsule along one local axis: radius and total height (caps included;
// a height below twice the radius makes a sphere).
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    std::string_view className() const override { return "CapsuleCollider"; }
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Axis axis() const { return axis_; }
    void setAxis(Axis a);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale,
                                                 std::string& error) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace platform
