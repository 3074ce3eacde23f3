/*
 * The camera is looked up once, on waking, and the first match is used; when there is none, the
 * object keeps the rotation it has.
 */
#include "world/lookatcamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "world/Facing.h"

namespace parkline {

void lookatcamera::awake() {
    const auto cameras = engine().findAllWithTag("MainCamera");
    if (!cameras.empty()) target = cameras.front()->ref();
}

void lookatcamera::lateUpdate() {
    auto* cam = target.get();
    if (!cam) return;
    object().setRotation(lookRotation(cam->position() - object().position(), object().rotation()));
}

}  // namespace parkline
