#include "world/InstantiateProp.h"

#include "platform/core/Engine.h"

namespace parkline {

void InstantiateProp::awake() {
    if (spawned_ || !prop) return;
    spawned_ = true;
    // The template sets its own pose on its root; that pose is kept relative
    // to this object.
    engine().instantiate(prop->propsModel, &object());
}

}  // namespace parkline
