#include "platform/window/GpuCache.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/ShadowProxy.h"
#include "platform/window/InstanceData.h"

namespace platform {

GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minification filter needs mipmaps; without this the one-level texture would
    // count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &instances_);
}

GpuCache::~GpuCache() {
    for (auto& [k, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [k, p] : proxies_) {
        glDeleteVertexArrays(1, &p.gpu.vao);
        glDeleteBuffers(1, &p.gpu.vbo);
        glDeleteBuffers(1, &p.gpu.ibo);
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instances_);
}

// Names and attribute layout are made on the first call only; a later call refills the same
// buffers, so g.vao stays valid. Attributes 0 to 2 advance per vertex, 3 to 8 per instance.
void GpuCache::upload(GpuMesh& g, const Mesh& m) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (GLuint a = 3; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
    }
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so this one
    // is bound by hand on both paths.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(m.indices.size());
    g.version = m.version();
    glBindVertexArray(0);
}

// m must not be null. A dead source locks to null and so cannot equal m, which catches a new mesh
// at an old address. The returned reference survives later insertions, but not the entry's removal
// in sweep().
const GpuCache::GpuMesh& GpuCache::mesh(const std::shared_ptr<Mesh>& m) {
    auto [it, fresh] = meshes_.try_emplace(m.get());
    GpuMesh& g = it->second;
    // Same address, different (newer) mesh: upload again.
    if (fresh || g.source.lock() != m || g.version != m->version()) {
        g.source = m;
        upload(g, *m);
    }
    return g;
}

const GpuCache::GpuMesh& GpuCache::shadowMesh(const std::shared_ptr<Mesh>& m) {
    auto [it, fresh] = proxies_.try_emplace(m.get());
    Proxy& p = it->second;
    if (fresh || p.gpu.source.lock() != m || p.gpu.version != m->version()) {
        p.mesh = std::make_shared<Mesh>(ShadowProxy::build(*m));
        upload(p.gpu, *p.mesh);
        p.gpu.source = m;
        p.gpu.version = m->version();
    }
    return p.gpu;
}

const Mesh& GpuCache::shadowProxy(const std::shared_ptr<Mesh>& m) {
    shadowMesh(m);
    return *proxies_.at(m.get()).mesh;
}

const std::shared_ptr<Mesh>& GpuCache::farMesh(const std::shared_ptr<Mesh>& m) {
    auto [it, fresh] = far_.try_emplace(m.get());
    Far& f = it->second;
    if (fresh || f.source.lock() != m || f.version != m->version()) {
        const Mesh& hull = shadowProxy(m);
        f = {m, m->version(), nullptr};
        if (&hull != m.get() && hull.triangleCount() * 2 < m->triangleCount()) {
            // Unwelded, so each face is lit flat like the low-poly original.
            f.mesh = std::make_shared<Mesh>();
            f.mesh->name = m->name + " (far)";
            // The bound skips an incomplete last triangle and, unlike size() - 2, cannot wrap
            // around for an empty list.
            for (size_t i = 0; i + 2 < hull.indices.size(); i += 3) {
                const glm::vec3 a = hull.vertices[hull.indices[i]].position,
                                b = hull.vertices[hull.indices[i + 1]].position,
                                c = hull.vertices[hull.indices[i + 2]].position;
                const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
                // Each triangle gets three vertices of its own: the second one starts at first = 3
                // and uses 3, 4 and 5.
                const uint32_t first = uint32_t(f.mesh->vertices.size());
                for (glm::vec3 p : {a, b, c})
                    f.mesh->addVertex(p, n, glm::vec2(0));
                f.mesh->addTriangle(first, first + 1, first + 2);
            }
            f.mesh->updateBounds();
        }
    }
    // May return the caller's own pointer by reference, so the argument has to outlive the use of
    // the result.
    return f.mesh ? f.mesh : m;
}

void GpuCache::upload(GpuTexture& g, const Texture& t) {
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().data());
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint minFilter = t.smooth ? GL_LINEAR : GL_NEAREST;
    if (t.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Bilinear within the nearest level: trilinear costs twice the fetches
        // on a software rasteriser for little visible gain.
        minFilter = t.smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    g.version = t.version();
}

unsigned GpuCache::texture(const std::shared_ptr<Texture>& t) {
    if (!t) return white_;
    auto [it, fresh] = textures_.try_emplace(t.get());
    GpuTexture& g = it->second;
    if (fresh || g.source.lock() != t || g.version != t->version()) {
        g.source = t;
        upload(g, *t);
    }
    return g.id;
}

// Offsets take the place of a base instance, which GL 3.3 and GL ES 3.0 draws do not have.
// InstanceData is 64 + 16 + 16 = 96 bytes, so first = 5 gives a base of 480, tint at 544 and
// uvRect at 560.
void GpuCache::bindInstances(size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t base = first * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(
            3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<void*>(base + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, uvRect)));
}

void GpuCache::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = proxies_.begin(); it != proxies_.end();) {
        if (it->second.gpu.source.expired()) {
            glDeleteVertexArrays(1, &it->second.gpu.vao);
            glDeleteBuffers(1, &it->second.gpu.vbo);
            glDeleteBuffers(1, &it->second.gpu.ibo);
            it = proxies_.erase(it);
        } else {
            ++it;
        }
    }
    // far_ holds no GL names, so erasing is enough. A dropped far mesh may have a copy in meshes_,
    // which was walked already; its buffers then go at the next sweep.
    std::erase_if(far_, [](const auto& f) { return f.second.source.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
