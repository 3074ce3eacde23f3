// Meshes built from primitives and simple modelled shapes for props and
// vehicles. Every shape is centred on the origin; compose with Mesh::append.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class MeshBuilder {
public:
    static Mesh box(const glm::vec3& size);
    // A box whose edges and corners are rounded by `radius` (clamped to half
    // the smallest side), with `segments` steps per rounded edge.
    static Mesh roundedBox(const glm::vec3& size, float radius, int segments = 3);
    // Along Y, with caps.
    static Mesh cylinder(float radius, float height, int segments = 24);
    // Along Y: base at -height/2, tip at +height/2.
    static Mesh cone(float radius, float height, int segments = 24);
    // Facing +Y in the XZ plane; texture repeated `uvRepeat` times over it.
    // Big planes want `segments` cells a side: light and fog are worked out
    // at the corners of the cells.
    static Mesh plane(float width, float depth, glm::vec2 uvRepeat = glm::vec2(1.0f),
                      int segments = 1);
    static Mesh sphere(float radius, int rings = 12, int segments = 24);
    // A simple polygon outline in the XY plane (either winding), extruded
    // along Z by `depth`. Caps are triangulated by ear clipping.
    static Mesh extrusion(const std::vector<glm::vec2>& outline, float depth);
};

}  // namespace platform
