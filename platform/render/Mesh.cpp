/*
 * Grows the vertex and index lists and keeps the bounding box. Adding single vertices leaves the
 * box stale until updateBounds() runs; append() runs it itself.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace platform {

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    // The other mesh's indices count from its own first vertex, so they are shifted past those
    // already here.
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1) turns
    // (1, 1, 0) into (0.5, 1, 0) before normalizing. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vertex& v : other.vertices) {
        Vertex out = v;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        out.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(out);
    }
    // A mirroring transform flips the winding; keep faces pointing outwards.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                       c = base + other.indices[i + 2];
        if (mirrored)
            addTriangle(a, c, b);
        else
            addTriangle(a, b, c);
    }
    updateBounds();
}

void Mesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

uint32_t Mesh::addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::updateBounds() {
    if (vertices.empty()) {
        // An empty mesh gets a zero-size box at the origin.
        min_ = max_ = glm::vec3(0.0f);
        return;
    }
    min_ = max_ = vertices.front().position;
    for (const Vertex& v : vertices) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

}  // namespace platform
