// An axis-aligned box in its object's local axes: centre and full size.
// A size that is not positive and finite on every axis is an error.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    std::string_view className() const override { return "BoxCollider"; }
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& s);

    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale,
                                                 std::string& error) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace platform
