// The box a template's collider is made from, kept on the object so level
// checks can measure a placed level without a physics world. Solid boxes
// block the car; trigger boxes only report contacts (tag = the object's tag).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace parkline {

class CollisionBox : public platform::Component {
public:
    std::string_view className() const override { return "CollisionBox"; }

    glm::vec3 center{0.0f};  // local to the object
    glm::vec3 size{1.0f};    // full extents, local
    bool trigger = false;
};

}  // namespace parkline
