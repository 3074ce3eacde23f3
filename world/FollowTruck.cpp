/*
 * Copies position and rotation but not scale; without a target the object keeps its last pose.
 */
#include "world/FollowTruck.h"

#include "platform/core/GameObject.h"

namespace parkline {

void FollowTruck::lateUpdate() {
    auto* t = Target.get();
    if (!t) return;
    const platform::Pose world = t->worldPose();
    object().setLocalPosition(world.position);
    object().setLocalRotation(world.rotation);
}

}  // namespace parkline
