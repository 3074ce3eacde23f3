#include "world/coneScript.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace parkline {

void coneScript::awake() {
    if (!cone || !cone->ConeModel.build) {
        platform::Log::error("Cone placeholder \"" + object().name() +
                             "\" has no cone model to spawn");
        return;
    }
    cone->transform = object().ref();
    // The model's own build sets its pose relative to the anchor.
    engine().instantiate(cone->ConeModel, cone->transform.get());
}

}  // namespace parkline
