// A stand-in for a mesh in shadow drawing: the convex hull of its vertices
// snapped to a coarse grid, a few dozen triangles however round the mesh
// is. Shadows of convex props come out the same; hollow shapes cast filled
// shadows.
#pragma once

#include "platform/render/Mesh.h"

namespace platform {

class ShadowProxy {
public:
    // Grid cells across each side of the mesh's bounds.
    static constexpr int kCells = 8;
    // The hull, or the mesh itself when it is flat or has too few points.
    static Mesh build(const Mesh& mesh);
};

}  // namespace platform
