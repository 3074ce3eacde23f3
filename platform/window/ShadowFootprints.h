// Flat ground shadows as one mesh: each caster's shadow stand-in (a convex
// hull) flattened onto the ground along the sunlight is a convex polygon,
// drawn as a fan. Polygons are kept while their caster, the sun and the
// ground stay as they were, so still scenery costs nothing on the CPU and a
// few triangles per caster on the GPU (instead of the whole hull, every
// frame).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class ShadowFootprints {
public:
    ShadowFootprints();
    // Starts this frame's mesh for sunlight travelling along `lightDir`
    // (downwards) onto the plane at height `ground`.
    void begin(glm::vec3 lightDir, float ground);
    // `key` names the caster between frames; `hull` is its stand-in.
    void add(const void* key, const Mesh& hull, const glm::mat4& model);
    // The frame's mesh (empty when nothing was added), with its bounds.
    const std::shared_ptr<Mesh>& finish();
    // The convex polygon (counter-clockwise in x, z) of points on the ground.
    static std::vector<glm::vec2> hull(std::vector<glm::vec2> points);

private:
    struct Footprint {
        glm::mat4 model{0.0f};
        const Mesh* hull = nullptr;
        uint32_t version = 0;
        std::vector<glm::vec2> polygon;
        uint64_t seen = 0;
    };
    std::unordered_map<const void*, Footprint> cache_;
    std::shared_ptr<Mesh> mesh_;
    glm::vec3 light_{0.0f, -1.0f, 0.0f};
    float ground_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
