// A sphere around its centre. The object's largest scale axis scales the
// radius; a radius that is not positive and finite is an error.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    std::string_view className() const override { return "SphereCollider"; }
    float radius() const { return radius_; }
    void setRadius(float r);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale,
                                                 std::string& error) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
