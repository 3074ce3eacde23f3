#include "platform/render/ShadowProxy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Corners index the snapped points. A point lies outside the face when dot(n, point) - d is
// positive; faces that are not alive stay in the list and are skipped.
struct HullFace {
    int a, b, c;
    glm::vec3 n;
    float d;
    bool alive = true;
};

HullFace makeFace(const std::vector<glm::vec3>& p, int a, int b, int c) {
    const glm::vec3 n =
        glm::normalize(glm::cross(p[size_t(b)] - p[size_t(a)], p[size_t(c)] - p[size_t(a)]));
    return {a, b, c, n, glm::dot(n, p[size_t(a)])};
}

// The vertex positions snapped to the grid, each once.
std::vector<glm::vec3> snappedPoints(const Mesh& m) {
    // The minimum span avoids dividing by zero along an axis where the mesh is flat.
    const glm::vec3 lo = m.boundsMin(), span = glm::max(m.boundsMax() - lo, glm::vec3(1e-6f));
    const glm::vec3 cell = span / float(ShadowProxy::kCells);
    std::set<std::array<int, 3>> seen;
    std::vector<glm::vec3> out;
    for (const Vertex& v : m.vertices) {
        const glm::vec3 g = glm::round((v.position - lo) / cell);
        const std::array<int, 3> key{int(g.x), int(g.y), int(g.z)};
        if (seen.insert(key).second) out.push_back(lo + g * cell);
    }
    return out;
}

}  // namespace

Mesh ShadowProxy::build(const Mesh& mesh) {
    if (mesh.vertices.size() < 4) return mesh;
    const std::vector<glm::vec3> p = snappedPoints(mesh);
    if (p.size() < 4) return mesh;
    // Grows with the mesh, so rounding errors are not taken for a point outside a face.
    const float eps = 1e-5f * glm::length(mesh.boundsMax() - mesh.boundsMin());
    // A first tetrahedron from extreme points.
    int i0 = 0, i1 = 0;
    for (int i = 0; i < int(p.size()); ++i) {
        if (p[size_t(i)].x < p[size_t(i0)].x) i0 = i;
        if (p[size_t(i)].x > p[size_t(i1)].x) i1 = i;
    }
    if (i0 == i1) i1 = i0 == 0 ? 1 : 0;
    int i2 = -1, i3 = -1;
    float best = eps;
    const glm::vec3 axis = p[size_t(i1)] - p[size_t(i0)];
    for (int i = 0; i < int(p.size()); ++i) {
        const float d = glm::length(glm::cross(axis, p[size_t(i)] - p[size_t(i0)]));
        if (d > best) best = d, i2 = i;
    }
    if (i2 < 0) return mesh;
    best = eps;
    const glm::vec3 normal = glm::normalize(glm::cross(axis, p[size_t(i2)] - p[size_t(i0)]));
    for (int i = 0; i < int(p.size()); ++i) {
        const float d = std::abs(glm::dot(normal, p[size_t(i)] - p[size_t(i0)]));
        if (d > best) best = d, i3 = i;
    }
    if (i3 < 0) return mesh;  // flat
    const glm::vec3 inside =
        (p[size_t(i0)] + p[size_t(i1)] + p[size_t(i2)] + p[size_t(i3)]) * 0.25f;
    std::vector<HullFace> faces;
    auto add = [&](int a, int b, int c) {
        HullFace f = makeFace(p, a, b, c);
        // The tetrahedron's centre is inside every later hull too, so a face with it in front is
        // wound the wrong way.
        if (glm::dot(f.n, inside) - f.d > 0) f = makeFace(p, a, c, b);  // face outwards
        faces.push_back(f);
    };
    add(i0, i1, i2);
    add(i0, i1, i3);
    add(i0, i2, i3);
    add(i1, i2, i3);
    for (int i = 0; i < int(p.size()); ++i) {
        if (i == i0 || i == i1 || i == i2 || i == i3) continue;
        std::set<std::pair<int, int>> edges;  // directed edges of the faces it sees
        bool sees = false;
        for (HullFace& f : faces) {
            if (!f.alive || glm::dot(f.n, p[size_t(i)]) - f.d <= eps) continue;
            sees = true;
            f.alive = false;
            // Neighbouring faces run along their shared edge in opposite directions, so an edge
            // without its reverse here borders the removed patch. Keeping its direction makes the
            // new face point outwards as well.
            edges.insert({f.a, f.b});
            edges.insert({f.b, f.c});
            edges.insert({f.c, f.a});
        }
        if (!sees) continue;
        // The horizon: edges whose other side stays.
        for (const auto& [u, v] : edges)
            if (!edges.count({v, u})) faces.push_back(makeFace(p, u, v, i));
    }
    Mesh out;
    out.name = mesh.name + " (shadow)";
    std::map<int, uint32_t> index;
    for (const HullFace& f : faces) {
        if (!f.alive) continue;
        std::array<uint32_t, 3> tri{};
        const int corners[3] = {f.a, f.b, f.c};
        for (int k = 0; k < 3; ++k) {
            // Faces share vertices, so each point is added once, with the normal of the first face
            // that uses it.
            auto [it, fresh] = index.try_emplace(corners[k], uint32_t(out.vertices.size()));
            if (fresh) out.addVertex(p[size_t(corners[k])], f.n, glm::vec2(0));
            tri[size_t(k)] = it->second;
        }
        out.addTriangle(tri[0], tri[1], tri[2]);
    }
    out.updateBounds();
    return out.triangleCount() > 0 ? out : mesh;
}

}  // namespace platform
