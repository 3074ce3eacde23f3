// GL copies of CPU meshes and textures, made on first use and again when the
// CPU side was touched; entries whose CPU object is gone are dropped by
// sweep(). Needs the GL context current for every call.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

class GpuCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint32_t version = 0;
        std::weak_ptr<Mesh> source;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint32_t version = 0;
        std::weak_ptr<Texture> source;
    };

    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The mesh's vertex array, with instance attributes 3..8 enabled on the
    // instance buffer (their offsets are set per draw by bindInstances()).
    const GpuMesh& mesh(const std::shared_ptr<Mesh>& mesh);
    // The mesh's shadow stand-in (ShadowProxy), built and uploaded once.
    const GpuMesh& shadowMesh(const std::shared_ptr<Mesh>& mesh);
    // Its CPU side.
    const Mesh& shadowProxy(const std::shared_ptr<Mesh>& mesh);
    // A stand-in for drawing the mesh far away: its shadow stand-in with a
    // normal per face, or the mesh itself when that saves little.
    const std::shared_ptr<Mesh>& farMesh(const std::shared_ptr<Mesh>& mesh);
    // 0 for a null texture is never returned: the white texture is.
    unsigned texture(const std::shared_ptr<Texture>& texture);
    unsigned white() const { return white_; }
    unsigned instanceBuffer() const { return instances_; }
    // Points the instance attributes of the bound vertex array at the
    // `first`th instance in the instance buffer.
    void bindInstances(size_t first) const;
    void sweep();
    size_t meshCount() const { return meshes_.size(); }

private:
    void upload(GpuMesh& g, const Mesh& m);
    void upload(GpuTexture& g, const Texture& t);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    struct Proxy {
        std::shared_ptr<Mesh> mesh;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Proxy> proxies_;
    struct Far {
        std::weak_ptr<Mesh> source;
        uint32_t version = 0;
        std::shared_ptr<Mesh> mesh;  // null: the mesh itself
    };
    std::unordered_map<const Mesh*, Far> far_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    unsigned white_ = 0;
    unsigned instances_ = 0;
};

}  // namespace platform
