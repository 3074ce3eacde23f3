// Data asset shared by every cone placeholder that refers to it: the cone
// model to spawn and the anchor of the cone being spawned now.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace platform {
class GameObject;
}

namespace parkline {

struct Cone {
    platform::Template ConeModel;
    // Overwritten by each cone just before it spawns.
    platform::Ref<platform::GameObject> transform;
};

}  // namespace parkline
