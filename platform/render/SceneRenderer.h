// Draws the 3D scene: gathers the shown cameras, meshes and ground sprites,
// culls them per view, batches repeated mesh+material pairs into instanced
// draws, renders the sun's shadow map, then each camera's view (opaque
// nearest first, sky, sprites, transparent farthest first). Needs the GL
// context current.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/InstanceData.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

class Engine;
class GameObject;
class GpuCache;
class SpriteAtlas;
struct Pose;

struct SceneStats {
    int views = 0;
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
};

class SceneRenderer {
public:
    SceneRenderer(bool gles, GpuCache& cache);
    ~SceneRenderer();
    bool ok() const { return ok_; }

    // Into the bound framebuffer of `size` pixels. `quality` is the level
    // number (details) and `q` its settings.
    void draw(const Engine& engine, glm::ivec2 size, int quality, const RenderQuality& q,
              const SpriteAtlas& atlas);
    const SceneStats& stats() const { return stats_; }

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        InstanceData data;
        bool castShadows;
        glm::vec3 centre;  // bounding sphere in the world
        float radius;
        float distance = 0;
    };
    struct Batch {
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        size_t first, count;
        float nearest;
    };
    // What one pass (a camera, or the sun's shadow map) draws.
    struct Pass {
        std::vector<Batch> opaque, sprites, transparent;
    };
    struct View {
        glm::mat4 view{1.0f}, proj{1.0f};
        glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};
        glm::ivec4 viewport{0};
        int depth = 0;
        Pass pass;
    };
    using Planes = std::array<glm::vec4, 6>;

    void gather(const Engine& engine, glm::ivec2 size, int quality, const SpriteAtlas& atlas);
    void visit(const GameObject& o, const Pose& parentWorld, int quality, const SpriteAtlas& atlas,
               glm::ivec2 size);
    void addItem(std::vector<Item>& list, const std::shared_ptr<Mesh>* mesh,
                 const Material* material, const glm::mat4& model, const glm::vec4& tint,
                 const glm::vec4& uvRect, bool castShadows);
    // Culls the items against the planes and appends their batches' instances.
    Pass prepare(const Planes& planes, glm::vec3 eye, bool shadowCasters);
    void pack(std::vector<Item*>& items, std::vector<Batch>& out);
    void upload();
    void ensureShadowMap(int size);
    glm::mat4 shadowMatrix(const View& main, int mapSize) const;
    void renderShadows(const Pass& pass, const glm::mat4& lightViewProj, int mapSize);
    void renderView(const View& v, const glm::mat4& lightViewProj, const RenderQuality& q);
    void drawSky(const View& v);
    // Device y just below the horizon's lowest point on screen (-1 when the
    // horizon is off the bottom).
    static float horizonNdc(const View& v);
    glm::vec3 groundColor() const { return light_.fogColor * 0.85f; }
    // shadowTaps < 0: depth only (the shadow map), no materials.
    void drawBatches(const std::vector<Batch>& batches, int shadowTaps);
    void applyMaterial(const Material& m, int shadowTaps);

    // Lit programs are compiled per variant (see ShaderProgram::build).
    struct LitVariant {
        bool unlit, textured;
        int shadowTaps;
    };
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        uint64_t stamp = 0;  // view the view uniforms were last set for
    };
    struct ViewUniforms {
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
        glm::vec3 eye{0.0f};
        float shadowTexel = 0;
    };
    ShaderProgram* program(const LitVariant& v);
    void useLit(const Material& m, int shadowTaps);

    GpuCache* cache_;
    bool gles_;
    bool ok_ = false;
    std::map<int, LitProgram> lit_;
    ShaderProgram* current_ = nullptr;
    uint64_t frameStamp_ = 0;
    ViewUniforms viewUniforms_;
    ShaderProgram depth_, sky_;
    unsigned skyVao_ = 0, skyVbo_ = 0;
    int skyVertices_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    std::shared_ptr<Mesh> quad_;
    // Ground sprites from the atlas, and plain-colour ones (no sampling).
    Material spriteLit_, spriteUnlit_, plainLit_, plainUnlit_;

    LightSettings light_;
    std::vector<View> views_;
    std::vector<Item> opaque_, sprites_, transparent_;
    std::vector<InstanceData> instances_;
    SceneStats stats_;
};

}  // namespace platform
