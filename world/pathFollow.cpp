/*
 * The waypoint list is gathered on waking, so waypoints added or activated later join only after
 * another collectPath(). An update drops destroyed waypoints, picks the current one, then moves
 * and turns toward it; with no waypoints left the object stands still.
 */
#include "world/pathFollow.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "world/Motion.h"

namespace parkline {

namespace {

// Active descendants, depth first, parents before children; an inactive
// object hides its subtree.
void collect(const platform::GameObject& o, std::vector<platform::Ref<platform::GameObject>>& out) {
    for (const auto& c : o.children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        out.push_back(c->ref());
        collect(*c, out);
    }
}

}  // namespace

void pathFollow::collectPath() {
    path.clear();
    if (const auto* group = PathGroup.get()) collect(*group, path);
}

void pathFollow::awake() {
    collectPath();
}

void pathFollow::update() {
    // Destroyed waypoints drop out of the loop.
    std::erase_if(path, [](const auto& r) { return r.empty(); });
    if (path.empty()) return;
    const int n = int(path.size());
    // Dropped waypoints can leave the index past the end: index 4 with three left becomes 2.
    currentPathObject = std::clamp(currentPathObject, 0, n - 1);
    auto& self = object();
    const float dt = float(engine().clock().deltaTime());
    if (glm::distance(self.position(), path[size_t(currentPathObject)]->position()) <=
        DistanceFrompoint) {
        // Advancing before the move makes this same frame head for the next waypoint; after the
        // last one the loop starts at 0 again.
        if (++currentPathObject >= n) {
            currentPathObject = 0;
            LastPoint = true;
        }
    }
    const platform::GameObject& wp = *path[size_t(currentPathObject)].get();
    self.setPosition(Motion::moveTowards(self.position(), wp.position(), movingSpeed * dt));
    self.setRotation(glm::normalize(
        glm::slerp(self.rotation(), wp.rotation(), std::clamp(dt * damping, 0.0f, 1.0f))));
}

}  // namespace parkline
