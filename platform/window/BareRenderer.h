// The least a GL renderer can do with a frame's geometry: the draws of a
// ViewDraws, each mesh instanced as ours are, in one pass with a depth test
// and one plain shader (the same vertex work, sunlight per vertex, a flat
// colour per pixel). The yardstick our renderer's frames are timed against.
// Needs the GL context current.
#pragma once

#include <glm/glm.hpp>
#include <unordered_map>

#include "platform/window/SceneRenderer.h"
#include "platform/window/ShaderProgram.h"

namespace platform {

class BareRenderer {
public:
    explicit BareRenderer(bool gles);
    ~BareRenderer();
    BareRenderer(const BareRenderer&) = delete;
    BareRenderer& operator=(const BareRenderer&) = delete;
    bool ok() const { return ok_; }

    // Clears the bound framebuffer's view and draws the frame into it.
    void draw(const ViewDraws& frame);
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    const GpuMesh& mesh(const Mesh& m);

    bool ok_ = false;
    ShaderProgram program_;
    unsigned instances_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<glm::mat4> models_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

}  // namespace platform
