// What a component is told about a physics contact: the other collider, its
// object and its tag. Valid only during the notification call.
#pragma once

#include <string_view>

namespace platform {

class Collider;
class GameObject;

struct Contact {
    Collider* other = nullptr;
    GameObject* otherObject = nullptr;
    std::string_view otherTag;
    // Our own collider that took part (a component may watch several).
    Collider* self = nullptr;
};

}  // namespace platform
