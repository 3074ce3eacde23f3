/*
 * Builds one mesh per frame from the ground polygons of the casters. A frame runs begin(), then
 * add() for its casters, then finish(). The polygons persist in cache_ while the one shared mesh
 * is refilled in place, so a pointer kept from an earlier frame sees the new contents.
 */
#include "platform/window/ShadowFootprints.h"

#include <algorithm>

namespace platform {
namespace {

// Frames a footprint is kept after its caster was last drawn.
constexpr uint64_t kKeepFrames = 600;

float cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

ShadowFootprints::ShadowFootprints() : mesh_(std::make_shared<Mesh>()) {}

void ShadowFootprints::begin(glm::vec3 lightDir, float ground) {
    ++frame_;
    if (lightDir != light_ || ground != ground_) cache_.clear();
    light_ = lightDir;
    ground_ = ground;
    // Sweeps once in 600 frames: at frame 1200 an entry last seen at 599 goes, one seen at 600
    // stays.
    if (frame_ % kKeepFrames == 0)
        std::erase_if(cache_, [&](const auto& f) { return f.second.seen + kKeepFrames < frame_; });
    mesh_->vertices.clear();
    mesh_->indices.clear();
}

std::vector<glm::vec2> ShadowFootprints::hull(std::vector<glm::vec2> p) {
    // Andrew's monotone chain.
    std::sort(p.begin(), p.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<glm::vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Pops right turns and straight runs, so duplicates and points along an edge vanish.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

void ShadowFootprints::add(const void* key, const Mesh& hullMesh, const glm::mat4& model) {
    Footprint& f = cache_[key];
    // A new entry has a null hull, so it is filled here.
    if (f.model != model || f.hull != &hullMesh || f.version != hullMesh.version()) {
        std::vector<glm::vec2> points;
        points.reserve(hullMesh.vertices.size());
        for (const Vertex& v : hullMesh.vertices) {
            const glm::vec3 w(model * glm::vec4(v.position, 1.0f));
            // Points below the ground keep their x and z. With light (0.6, -0.8, 0) and a height
            // of 4, the shift is 5 * 0.6 = 3 in x; light_.y has to be negative.
            const float above = std::max(w.y - ground_, 0.0f);
            const glm::vec3 p = w + light_ * (above / -light_.y);
            points.push_back({p.x, p.z});
        }
        f = {model, &hullMesh, hullMesh.version(), hull(std::move(points)), 0};
    }
    f.seen = frame_;
    // Points that fall on one line leave fewer than three corners, with no area to draw.
    if (f.polygon.size() < 3) return;
    const auto first = uint32_t(mesh_->vertices.size());
    for (glm::vec2 p : f.polygon)
        mesh_->vertices.push_back({{p.x, ground_, p.y}, {0, 1, 0}, {0, 0}});
    for (uint32_t i = 1; i + 1 < f.polygon.size(); ++i)
        mesh_->addTriangle(first, first + i, first + i + 1);
}

const std::shared_ptr<Mesh>& ShadowFootprints::finish() {
    mesh_->updateBounds();
    mesh_->touch();
    return mesh_;
}

}  // namespace platform
