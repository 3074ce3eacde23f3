/*
 * Builds each shape by adding vertices in a known order (grid, ring or outline) and joining them
 * by index arithmetic, so a change to the order must be matched where they are joined. Triangles
 * wind counter-clockwise seen from outside. Vertices are repeated where surfaces meet at a sharp
 * edge, because a vertex holds one normal. Finished shapes call updateBounds() last, as
 * addVertex() leaves the bounds alone.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

// One face of an axis box: its normal axis and the two in-plane axes.
struct BoxSide {
    // u cross v equals the normal on each side; faceGrid() relies on this to wind its triangles
    // outwards.
    glm::vec3 normal, u, v;
};
constexpr std::array<BoxSide, 6> kFaces{{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

// Grid coordinates along one axis of a rounded box, from -h to h, dense in
// the rounded bands so the corners come out smooth.
std::vector<float> roundedSteps(float h, float r, int segments) {
    // Two bands of segments + 1 values; the gap between them is the flat middle. With h = 1, r =
    // 0.2 and 2 segments: -1, -0.941, -0.8, 0.8, 0.941, 1.
    std::vector<float> out;
    for (int i = 0; i <= segments; ++i) {
        const float a = 0.5f * glm::pi<float>() * (1.0f - float(i) / float(segments));
        out.push_back(-h + r - r * std::sin(a));
    }
    for (int i = 0; i <= segments; ++i) {
        const float a = 0.5f * glm::pi<float>() * float(i) / float(segments);
        out.push_back(h - r + r * std::sin(a));
    }
    return out;
}

void faceGrid(Mesh& m, const BoxSide& f, const glm::vec3& half, float radius,
              const std::vector<float>& su, const std::vector<float>& sv, float uSpan,
              float vSpan) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 inner = half - glm::vec3(radius);
    // The absolute value keeps this distance positive on negative sides; the normal supplies the
    // sign below.
    const float hn = glm::dot(glm::abs(f.normal), half);
    for (float b : sv) {
        for (float a : su) {
            glm::vec3 p = f.normal * hn + f.u * a + f.v * b;
            glm::vec3 n = f.normal;
            if (radius > 0) {
                // c is the nearest point of the box shrunk by the radius, and the vertex is set
                // exactly one radius away from it. In the flat middle that direction is the face
                // normal. At the face's border it is the diagonal, where the neighbouring face
                // arrives at the same point, so no gap opens.
                const glm::vec3 c = glm::clamp(p, -inner, inner);
                const glm::vec3 d = p - c;
                // The offset is at least one radius long, so only a radius of about 1e-6 or less
                // keeps the face normal.
                if (glm::length(d) > 1e-6f) n = glm::normalize(d);
                p = c + n * radius;
            }
            // Taken from the position before rounding, so the texture runs 0..1 over the whole
            // side.
            m.addVertex(p, n, {a / uSpan + 0.5f, b / vSpan + 0.5f});
        }
    }
    const auto cols = static_cast<uint32_t>(su.size());
    for (uint32_t j = 0; j + 1 < sv.size(); ++j)
        for (uint32_t i = 0; i + 1 < cols; ++i) {
            // Rows hold cols vertices each. With base 0 and cols 2 the cell is 0, 1, 2, 3 and
            // gives triangles 0 1 3 and 0 3 2.
            const uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            m.addTriangle(a, b, d);
            m.addTriangle(a, d, c);
        }
}

// Half size along an axis direction of either sign: half (1, 2, 3) along (0, 0, -1) is 3.
float faceExtent(const glm::vec3& axis, const glm::vec3& half) {
    return glm::dot(glm::abs(axis), half);
}

Mesh boxWithRadius(const glm::vec3& size, float radius, int segments) {
    Mesh m;
    const glm::vec3 half = size * 0.5f;
    for (const BoxSide& f : kFaces) {
        const float hu = faceExtent(f.u, half), hv = faceExtent(f.v, half);
        // Without rounding two coordinates per direction are enough: 4 vertices a side, 24 in all.
        std::vector<float> su{-hu, hu}, sv{-hv, hv};
        if (radius > 0) {
            su = roundedSteps(hu, radius, segments);
            sv = roundedSteps(hv, radius, segments);
        }
        faceGrid(m, f, half, radius, su, sv, 2 * hu, 2 * hv);
    }
    m.updateBounds();
    return m;
}

// Adds segments + 1 vertices: the last repeats the first position with u = 1 instead of 0, so the
// texture doesn't run backwards over the closing side. slopeY tilts the normals up; 0 suits an
// upright wall.
void ring(Mesh& m, float radius, float y, float slopeY, int segments, float v) {
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * glm::pi<float>() * float(i) / float(segments);
        const glm::vec3 dir(std::cos(a), 0, std::sin(a));
        m.addVertex(dir * radius + glm::vec3(0, y, 0),
                    glm::normalize(dir + glm::vec3(0, slopeY, 0)), {float(i) / float(segments), v});
    }
}

void cap(Mesh& m, float radius, float y, bool up, int segments) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    // The rim gets vertices of its own, since the wall's normals point sideways. The centre goes
    // in first, so the rim starts right after it.
    const uint32_t centre = m.addVertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * glm::pi<float>() * float(i) / float(segments);
        m.addVertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                    {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + i, b = first + i + 1;
        // The angle runs from +X to +Z, which is clockwise seen from above, so the upper cap swaps
        // the two rim vertices.
        if (up)
            m.addTriangle(centre, b, a);
        else
            m.addTriangle(centre, a, b);
    }
}

// Both rings need segments + 1 vertices in the same angular order, with `upper` on the +Y side;
// swapping them would turn the faces inwards.
void connectRings(Mesh& m, uint32_t lower, uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = lower + i, b = lower + i + 1, c = upper + i, d = upper + i + 1;
        m.addTriangle(a, c, d);
        m.addTriangle(a, d, b);
    }
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square from (0, 0) through (1, 0) gives 1.
float signedArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 &u = p[i], &w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return 0.5f * a;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner that merely
// touches a candidate ear blocks it.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto cross = [](glm::vec2 o, glm::vec2 u, glm::vec2 w) {
        return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x);
    };
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise polygon; returns index triples.
std::vector<uint32_t> triangulate(const std::vector<glm::vec2>& p) {
    // idx lists the corners still uncut. For a square 0 1 2 3 the first ear is 3 0 1, which
    // removes corner 0 and leaves 1 2 3 as the last triangle.
    std::vector<uint32_t> idx(p.size()), out;
    for (uint32_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    size_t guard = 0;
    // A pass cuts one ear or ends the loop, so the guard is only a backstop.
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i],
                           c = idx[(i + 1) % idx.size()];
            const glm::vec2 e1 = p[b] - p[a], e2 = p[c] - p[b];
            // Zero is skipped too: a corner on a straight line would give a triangle without area.
            if (e1.x * e2.y - e1.y * e2.x <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t k : idx)
                if (k != a && k != b && k != c && insideTriangle(p[k], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: stop rather than loop
    }
    // After an early stop more than three corners remain, and just the ears found so far are
    // returned.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

Mesh MeshBuilder::box(const glm::vec3& size) {
    // Radius 0 takes the flat path, where the segment count is not used.
    return boxWithRadius(size, 0, 1);
}

Mesh MeshBuilder::roundedBox(const glm::vec3& size, float radius, int segments) {
    // The small margin keeps the inner box from shrinking to nothing: size (2, 1, 4) limits the
    // radius to 0.4999.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}) - 1e-4f);
    return boxWithRadius(size, radius, std::max(1, segments));
}

Mesh MeshBuilder::cylinder(float radius, float height, int segments) {
    Mesh m;
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // Read before the ring is added, so it is the index of the ring's first vertex.
    const auto lower = static_cast<uint32_t>(m.vertices.size());
    ring(m, radius, -h, 0, segments, 0);
    const auto upper = static_cast<uint32_t>(m.vertices.size());
    ring(m, radius, h, 0, segments, 1);
    connectRings(m, lower, upper, segments);
    cap(m, radius, h, true, segments);
    cap(m, radius, -h, false, segments);
    m.updateBounds();
    return m;
}

Mesh MeshBuilder::cone(float radius, float height, int segments) {
    Mesh m;
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // The side's normal rises by radius over height: radius 1 and height 2 give (1, 0.5, 0) before
    // normalizing. The floor avoids dividing by a zero height.
    const float slope = radius / std::max(height, 1e-4f);
    const auto lower = static_cast<uint32_t>(m.vertices.size());
    ring(m, radius, -h, slope, segments, 0);
    const auto upper = static_cast<uint32_t>(m.vertices.size());
    // The tip as a ring of zero radius keeps a normal per side.
    ring(m, 0.0f, h, slope, segments, 1);
    for (uint32_t i = 0; i <= uint32_t(segments); ++i) {
        const float a = 2 * glm::pi<float>() * float(i) / float(segments);
        m.vertices[upper + i].normal = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
    }
    // The upper ring is a single point, so one triangle of each pair has no area and the other
    // forms the side.
    connectRings(m, lower, upper, segments);
    cap(m, radius, -h, false, segments);
    m.updateBounds();
    return m;
}

Mesh MeshBuilder::plane(float width, float depth, glm::vec2 uvRepeat, int segments) {
    Mesh m;
    // The upper limit bounds the mesh at 257 x 257 vertices.
    segments = std::clamp(segments, 1, 256);
    const glm::vec3 n(0, 1, 0);
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i) {
            const float u = float(i) / float(segments), v = float(j) / float(segments);
            // v grows towards -Z; with u along +X this makes the triangles below face up.
            m.addVertex({(u - 0.5f) * width, 0, (0.5f - v) * depth}, n,
                        {u * uvRepeat.x, v * uvRepeat.y});
        }
    const auto row = uint32_t(segments + 1);
    for (uint32_t j = 0; j < uint32_t(segments); ++j)
        for (uint32_t i = 0; i < uint32_t(segments); ++i) {
            const uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            m.addTriangle(a, b, d);
            m.addTriangle(a, d, c);
        }
    m.updateBounds();
    return m;
}

Mesh MeshBuilder::sphere(float radius, int rings, int segments) {
    Mesh m;
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    // Rows go from the bottom pole (phi 0, y = -radius) to the top one, the lower-to-upper order
    // connectRings() needs.
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * glm::pi<float>() * float(s) / float(segments);
            const glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            m.addVertex(n * radius, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    // Row r starts at r * (segments + 1), counting the repeated seam vertex.
    for (int r = 0; r < rings; ++r)
        connectRings(m, uint32_t(r * (segments + 1)), uint32_t((r + 1) * (segments + 1)), segments);
    m.updateBounds();
    return m;
}

Mesh MeshBuilder::extrusion(const std::vector<glm::vec2>& outlineIn, float depth) {
    Mesh m;
    // Fewer than three points enclose nothing, so the mesh comes back empty.
    if (outlineIn.size() < 3) return m;
    std::vector<glm::vec2> outline = outlineIn;
    // Ear clipping, cap winding and the outward side normals all depend on a counter-clockwise
    // outline.
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    const float h = depth * 0.5f;
    const auto tris = triangulate(outline);
    const glm::vec2 lo = [&] {
        glm::vec2 v = outline[0];
        for (auto p : outline)
            v = glm::min(v, p);
        return v;
    }();
    glm::vec2 hi = outline[0];
    for (auto p : outline)
        hi = glm::max(hi, p);
    // The floor avoids dividing by zero when the outline has no width or height.
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-4f));
    for (float side : {1.0f, -1.0f}) {
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (auto p : outline)
            m.addVertex({p.x, p.y, side * h}, {0, 0, side}, (p - lo) / span);
        // Triangle indices refer to outline order, which is also the order the cap's vertices were
        // added in. The back cap is seen from -Z, so its winding is reversed.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            if (side > 0)
                m.addTriangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
            else
                m.addTriangle(base + tris[i], base + tris[i + 2], base + tris[i + 1]);
        }
    }
    // Distance walked along the outline, used as u on the sides: it stays in outline units, while
    // v spans 0..1 over the depth.
    float run = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const glm::vec2 e = b - a;
        // The edge turned a quarter to the right, outwards on a counter-clockwise outline: edge
        // (1, 0) gives (0, -1). Four separate vertices per side keep it flat shaded.
        const glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0));
        const float next = run + glm::length(e);
        const uint32_t v0 = m.addVertex({a.x, a.y, h}, n, {run, 1});
        const uint32_t v1 = m.addVertex({b.x, b.y, h}, n, {next, 1});
        const uint32_t v2 = m.addVertex({b.x, b.y, -h}, n, {next, 0});
        const uint32_t v3 = m.addVertex({a.x, a.y, -h}, n, {run, 0});
        m.addTriangle(v0, v3, v2);
        m.addTriangle(v0, v2, v1);
        run = next;
    }
    m.updateBounds();
    return m;
}

}  // namespace platform
