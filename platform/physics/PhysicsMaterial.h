// Surface properties shared by colliders: friction and bounciness. Colliders
// hold a material by shared pointer; changing a field or swapping a
// collider's material takes effect on the next contact the solver adds.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct PhysicsMaterial {
    std::string name;
    // Coulomb friction, 0 = ice. The two sides of a contact are averaged.
    float friction = 0.6f;
    // 0 = no bounce, 1 = fully elastic. The two sides are averaged.
    float bounciness = 0.0f;

    static std::shared_ptr<PhysicsMaterial> make(std::string name, float friction,
                                                 float bounciness = 0.0f) {
        auto m = std::make_shared<PhysicsMaterial>();
        m->name = std::move(name);
        m->friction = friction;
        m->bounciness = bounciness;
        return m;
    }
};

}  // namespace platform
