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
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/InstanceData.h"
#include "platform/window/ShaderProgram.h"
#include "platform/window/ShadowFootprints.h"
#include "platform/window/StageProbe.h"

namespace platform {

class Engine;
class GameObject;
class CameraView;
class GpuCache;
class SpriteAtlas;
struct Pose;

// What the first view drew in the last frame, batch by batch: for drawing
// the same geometry with a plain renderer beside ours.
struct ViewDraws {
    struct Draw {
        std::shared_ptr<Mesh> mesh;
        std::vector<glm::mat4> models;
        bool doubleSided = false;
    };
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    glm::ivec4 viewport{0};
    std::vector<Draw> draws;
};

struct SceneStats {
    int views = 0;
    int drawCalls = 0;
    int instances = 0;
    long triangles = 0;
    // Times the still casters' shadow map was drawn again, and the casters
    // drawn over it because they move.
    int shadowRedraws = 0;
    int movingCasters = 0;
};

class SceneRenderer {
public:
    SceneRenderer(bool gles, GpuCache& cache, StageProbe& probe);
    ~SceneRenderer();
    bool ok() const { return ok_; }

    // Into the bound framebuffer of `size` pixels. `quality` is the level
    // number (details) and `q` its settings.
    // `ui` is the frame's user-interface layout (views fitted to elements).
    void draw(const Engine& engine, glm::ivec2 size, int quality, const RenderQuality& q,
              const SpriteAtlas& atlas, const std::vector<UiNode>& ui);
    const SceneStats& stats() const { return stats_; }
    ViewDraws lastMainView() const;

private:
    struct Item {
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        InstanceData data;
        bool castShadows;
        glm::vec3 centre;  // bounding sphere in the world
        float radius;
        const void* key;  // the drawing component
        bool moving = false;
        float distance = 0;
        // What the view draws: the mesh, or its far stand-in.
        const std::shared_ptr<Mesh>* drawn = nullptr;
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
        float nearPlane = 0.3f, farPlane = 400.0f;
        Pass pass;
    };
    using Planes = std::array<glm::vec4, 6>;

    void gather(const Engine& engine, glm::ivec2 size, int quality, const SpriteAtlas& atlas);
    void visit(const GameObject& o, const Pose& parentWorld, int quality, const SpriteAtlas& atlas,
               glm::ivec2 size);
    // The view's rectangle in GL pixels (origin bottom-left); empty when it
    // is fitted to a hidden element.
    std::optional<glm::ivec4> viewRect(const CameraView& cv, glm::ivec2 size) const;
    void addItem(std::vector<Item>& list, const void* key, const std::shared_ptr<Mesh>* mesh,
                 const Material* material, const glm::mat4& model, const glm::vec4& tint,
                 const glm::vec4& uvRect, bool castShadows);
    // Which casters are moving: placed differently within the last frames.
    bool moved(const void* key, const glm::mat4& model);
    // Culls the items against the planes, and those smaller than a pixel and
    // a half on screen (`pixelsPerMetre`: at one metre from the eye), and
    // appends their batches' instances.
    Pass prepare(const Planes& planes, glm::vec3 eye, float pixelsPerMetre);
    // The shadow casters in the light's box: still ones and moving ones, and
    // a fingerprint of the still ones (what they are and where).
    struct ShadowPasses {
        Pass still, moving;
        uint64_t stillPrint = 0;
        // Where flat ground shadows lie: the top of the ground meshes in the
        // shadow box, else the lighting's ground height.
        float groundHeight = 0;
        // Flat ground shadows: the casters' footprints, and the (identity)
        // instance they are drawn with.
        const std::shared_ptr<Mesh>* footprints = nullptr;
        size_t footprintInstance = 0;
    };
    ShadowPasses prepareShadows(const Planes& planes);
    // The visible items that cast shadows, ground meshes left out: their
    // highest top becomes `out.groundHeight`.
    std::vector<Item*> shadowCasters(const Planes& planes, ShadowPasses& out);
    // Ground shadows: the casters the main view shows, big enough to see.
    ShadowPasses prepareGroundShadows(const Planes& planes, glm::vec3 eye, float pixelsPerMetre);
    // Batches of the items' meshes (`drawn`: the meshes the view draws).
    void pack(std::vector<Item*>& items, std::vector<Batch>& out, bool drawn = false);
    void upload();
    glm::mat4 shadowMatrix(const View& main, int mapSize);
    // Still casters are drawn into their own map only when they, the light's
    // box or the map size change; moving casters each frame into a small map
    // of a box around them (liveViewProj_).
    void renderShadows(const ShadowPasses& passes, const glm::mat4& lightViewProj, int mapSize);
    glm::mat4 liveMatrix(const glm::mat4& lightView) const;
    void drawCasters(const Pass& pass, const glm::mat4& lightViewProj, int mapSize, bool clear);
    void renderView(const View& v, const glm::mat4& lightViewProj, const RenderQuality& q);
    void drawSky(const View& v);
    // Ground shadows of this frame's casters, each pixel darkened once.
    void drawGroundShadows(const View& v);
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
        glm::mat4 viewProj{1.0f}, lightViewProj{1.0f}, liveViewProj{1.0f};
        glm::vec3 eye{0.0f};
        float shadowTexel = 0;
        glm::vec4 fog{0.0f};
    };
    ShaderProgram* program(const LitVariant& v);
    void useLit(const Material& m, int shadowTaps);

    GpuCache* cache_;
    StageProbe* probe_;
    bool gles_;
    bool ok_ = false;
    std::map<int, LitProgram> lit_;
    ShaderProgram* current_ = nullptr;
    uint64_t frameStamp_ = 0;
    ViewUniforms viewUniforms_;
    ShaderProgram depth_, sky_, groundShadow_;
    ShadowPasses shadows_;
    ShadowFootprints footprints_;
    unsigned skyVao_ = 0, skyVbo_ = 0;
    int skyVertices_ = 0;
    struct DepthMap {
        unsigned fbo = 0, texture = 0;
        int size = 0;
        void ensure(int size);
        void release();
    };
    DepthMap stillMap_, liveMap_;
    glm::mat4 lightView_{1.0f}, liveViewProj_{1.0f};
    bool liveEmpty_ = false;
    std::vector<const Item*> movingItems_;
    uint64_t stillPrint_ = 0;
    glm::mat4 stillLight_{0.0f};
    struct Motion {
        glm::mat4 model{0.0f};
        uint64_t movedFrame = 0, seenFrame = 0;
    };
    std::unordered_map<const void*, Motion> motion_;
    uint64_t frame_ = 0;
    std::shared_ptr<Mesh> quad_;
    // Ground sprites from the atlas, and plain-colour ones (no sampling).
    Material spriteLit_, spriteUnlit_, plainLit_, plainUnlit_;

    LightSettings light_;
    std::vector<View> views_;
    const std::vector<UiNode>* ui_ = nullptr;
    std::vector<Item> opaque_, sprites_, transparent_;
    std::vector<InstanceData> instances_;
    SceneStats stats_;
};

}  // namespace platform
