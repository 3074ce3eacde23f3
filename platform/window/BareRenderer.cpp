/*
 * Draws a frame's meshes instanced, in one pass with one shader. draw() first packs the model
 * matrices of all draws into a single buffer, then walks the draws in the same order, keeping a
 * running offset into that buffer, and asks mesh() for the vertex array of each. mesh() uploads on
 * the first request and afterwards answers from a map keyed by the mesh's address. The two
 * counters are reset on each draw() and describe the latest call.
 */
#include "platform/window/BareRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace platform {
namespace {

// Locations 3 to 6 take the four columns of the instance's model matrix. Light runs from 0.35 for
// faces turned away from the sun to 0.35 + 0.65 = 1.0 for faces straight at it.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
out vec3 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(model) * aNormal);
    vColor = vec3(0.35) + vec3(0.65) * max(dot(n, uSunDir), 0.0);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";

const char* const kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace

BareRenderer::BareRenderer(bool gles) {
    ok_ = program_.build("bare", kVertex, kFragment, gles);
    glGenBuffers(1, &instances_);
}

BareRenderer::~BareRenderer() {
    for (auto& [k, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    glDeleteBuffers(1, &instances_);
}

// The buffers are filled once per address and not compared with the mesh again, so a mesh has to
// stay alive and unchanged while this renderer is in use.
const BareRenderer::GpuMesh& BareRenderer::mesh(const Mesh& m) {
    auto [it, fresh] = meshes_.try_emplace(&m);
    GpuMesh& g = it->second;
    if (!fresh) return g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    for (GLuint a = 3; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array records this binding, so it must be made while g.vao is bound; draw() then
    // binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = int(m.indices.size());
    return g;
}

void BareRenderer::draw(const ViewDraws& frame) {
    drawCalls_ = 0;
    triangles_ = 0;
    // If the shader did not build, the counters stay at zero and the framebuffer is left as it
    // was.
    if (!ok_) return;
    models_.clear();
    for (const auto& d : frame.draws)
        models_.insert(models_.end(), d.models.begin(), d.models.end());
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(models_.size() * sizeof(glm::mat4)), models_.data(),
                 GL_STREAM_DRAW);
    const glm::ivec4 v = frame.viewport;
    glViewport(v.x, v.y, v.z, v.w);
    // glClear() obeys the scissor box and the depth mask, so both are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our views mirror (see CameraView::viewMatrix)
    glCullFace(GL_BACK);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3f(program_.uniform("uSunDir"), 0.4f, 0.8f, 0.45f);
    size_t first = 0;
    for (const auto& d : frame.draws) {
        const GpuMesh& g = mesh(*d.mesh);
        glBindVertexArray(g.vao);
        // The instance attributes are pointed anew for each draw, at its first matrix: with first
        // = 10 and a = 2 the offset is 10 * 64 + 2 * 16 = 672 bytes.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(
                3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                reinterpret_cast<void*>(first * sizeof(glm::mat4) + a * sizeof(glm::vec4)));
        if (d.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(d.models.size()));
        first += d.models.size();
        ++drawCalls_;
        triangles_ += long(g.indexCount / 3) * long(d.models.size());
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace platform
