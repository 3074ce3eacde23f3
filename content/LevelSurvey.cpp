/*
 * Instantiates a level's records, turns the box colliders in their trees into oriented world
 * boxes, and compares such boxes by projecting them onto axes. The objects from place() go on to
 * solids() or innerArea(), footprint() makes the same kind of box for a vehicle, and overlap() and
 * clearance() accept two boxes from either source. The boxes are snapshots, so they must be taken
 * again after an object moves.
 */
#include "content/LevelSurvey.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace parkline {

namespace {

using platform::GameObject;

LevelSurvey::Box worldBox(const GameObject& o, const platform::BoxCollider& cb) {
    const platform::Pose p = o.worldPose();
    LevelSurvey::Box b;
    b.center = p.transformPoint(cb.center());
    b.axes = glm::mat3_cast(p.rotation);
    // The absolute value keeps the half extents positive under a mirrored scale: size 2 at scale
    // -3 gives 3.
    b.half = glm::abs(cb.size() * p.scale) * 0.5f;
    b.owner = o.name();
    return b;
}

// Each nested child contributes with its own pose and name.
void collectSolids(const GameObject& o, std::vector<LevelSurvey::Box>& out) {
    for (const auto* cb : o.getComponents<platform::BoxCollider>())
        if (!cb->trigger()) out.push_back(worldBox(o, *cb));
    for (const auto& c : o.children())
        collectSolids(*c, out);
}

float projectedRadius(const LevelSurvey::Box& b, const glm::vec3& axis) {
    float r = 0;
    for (int i = 0; i < 3; ++i)
        r += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
    return r;
}

}  // namespace

std::vector<GameObject*> LevelSurvey::place(platform::Engine& engine, const ScriptableLevel& level,
                                            const TemplateCatalogue& catalogue) {
    std::vector<GameObject*> out;
    for (const auto& d : level.models) {
        const platform::Template* t = d.modelNumber ? catalogue.LoadModels(d.modelNumber) : nullptr;
        // Keeping a slot for the record leaves out[i] in step with level.models[i].
        if (!t) {
            out.push_back(nullptr);
            continue;
        }
        GameObject& o = engine.instantiate(*t);
        o.setPosition(d.position);
        o.setRotation(glm::normalize(d.rotation));
        o.setLocalScale(d.scale);
        out.push_back(&o);
    }
    return out;
}

std::vector<LevelSurvey::Box> LevelSurvey::solids(const std::vector<GameObject*>& objects) {
    std::vector<Box> out;
    for (const GameObject* o : objects)
        if (o) collectSolids(*o, out);
    return out;
}

bool LevelSurvey::innerArea(const GameObject& bay, Box& out) {
    for (const auto& c : bay.children()) {
        if (!c->hasTag("finishline")) continue;
        if (const auto* cb = c->getComponent<platform::BoxCollider>(); cb && cb->trigger()) {
            out = worldBox(*c, *cb);
            return true;
        }
    }
    return false;
}

LevelSurvey::Box LevelSurvey::footprint(const platform::Pose& pose, const glm::vec3& size) {
    Box b;
    // The box is raised by 0.3: a vehicle 1.5 high spans 0.3 to 1.8, so lower things such as the
    // ground do not count.
    b.center = pose.transformPoint({0, size.y * 0.5f + 0.3f, 0});
    b.axes = glm::mat3_cast(pose.rotation);
    b.half = size * 0.5f;
    b.owner = "vehicle";
    return b;
}

bool LevelSurvey::overlap(const Box& a, const Box& b) {
    // Separating axes: the 3 + 3 face normals and their 9 cross products.
    std::vector<glm::vec3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(a.axes[i]);
        axes.push_back(b.axes[i]);
        for (int j = 0; j < 3; ++j)
            axes.push_back(glm::cross(a.axes[i], b.axes[j]));
    }
    const glm::vec3 d = b.center - a.center;
    for (glm::vec3 axis : axes) {
        const float len = glm::length(axis);
        // Parallel edges give a cross product near zero, which has no usable direction.
        if (len < 1e-6f) continue;
        axis /= len;
        if (std::abs(glm::dot(d, axis)) > projectedRadius(a, axis) + projectedRadius(b, axis))
            return false;
    }
    return true;
}

float LevelSurvey::clearance(const Box& outer, const Box& inner) {
    float least = std::numeric_limits<float>::max();
    // Axis 1, the height, is left out. With an outer half of 3, an offset of 0.5 and an inner
    // radius of 1, the clearance is 1.5.
    for (int i : {0, 2}) {
        const glm::vec3 axis = outer.axes[i];
        const float offset = std::abs(glm::dot(inner.center - outer.center, axis));
        least = std::min(least, outer.half[i] - offset - projectedRadius(inner, axis));
    }
    return least;
}

}  // namespace parkline
