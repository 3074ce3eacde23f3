/*
 * Turns the engine's object tree into GL draws, one frame per draw() call. gather() walks the tree
 * into views and lists of opaque, sprite and transparent items; prepare() culls and sorts them for
 * each view and packs them into batches, which are runs of one shared instance array. Shadows
 * follow, as depth maps seen from the sun or as flat footprints, and renderView() then draws each
 * view. Batches are offsets into the instance array, so all packing must end before upload(), and
 * the shadow maps must be drawn before the views that sample them.
 */
#include "platform/window/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/window/GpuCache.h"
#include "platform/window/ShaderSources.h"

namespace platform {
namespace {

// Meshes wider than this (metres, bounding-box diagonal) are ground.
constexpr float kLargeMesh = 60.0f;
// Metres the sun's shadow box reaches towards and away from the sun.
constexpr float kLightDepth = 60.0f;
// The shadow box moves in steps of this fraction of its half side.
constexpr float kShadowStep = 0.2f;
// Things smaller than this many pixels on screen are not drawn, and cast no
// ground shadow below the second figure.
constexpr float kMinPixels = 1.5f;
constexpr float kMinShadowPixels = 4.0f;
// Untextured things smaller than this radius in pixels are drawn with their
// far stand-ins.
constexpr float kFarPixels = 10.0f;
// Frames a caster must stand still to count as scenery (see moved()).
constexpr uint64_t kStillFrames = 60;

// glUniform writes to the program in use, so the program passed to these helpers must be the
// current one.
void uniform(ShaderProgram& p, const char* n, const glm::mat4& m) {
    glUniformMatrix4fv(p.uniform(n), 1, GL_FALSE, glm::value_ptr(m));
}
void uniform(ShaderProgram& p, const char* n, const glm::vec4& v) {
    glUniform4fv(p.uniform(n), 1, glm::value_ptr(v));
}
void uniform(ShaderProgram& p, const char* n, const glm::vec3& v) {
    glUniform3fv(p.uniform(n), 1, glm::value_ptr(v));
}
void uniform(ShaderProgram& p, const char* n, const glm::vec2& v) {
    glUniform2fv(p.uniform(n), 1, glm::value_ptr(v));
}
void uniform(ShaderProgram& p, const char* n, float v) {
    glUniform1f(p.uniform(n), v);
}
void uniform(ShaderProgram& p, const char* n, int v) {
    glUniform1i(p.uniform(n), v);
}

}  // namespace

SceneRenderer::SceneRenderer(bool gles, GpuCache& cache, StageProbe& probe)
    : cache_(&cache), probe_(&probe), gles_(gles) {
    // The fixed programs and the plain lit variant are built up front, so a broken shader shows in
    // ok_ at once; the first failure skips the rest. Other lit variants wait for their first use
    // in program().
    ok_ = depth_.build("depth", ShaderSources::depthVertex, ShaderSources::depthFragment, gles) &&
          groundShadow_.build("ground shadow", ShaderSources::groundShadowVertex,
                              ShaderSources::groundShadowFragment, gles) &&
          sky_.build("sky", ShaderSources::skyVertex, ShaderSources::skyFragment, gles) &&
          program({false, false, 0}) != nullptr;
    // The sky: a strip of rows across the screen, from 0 (its bottom edge,
    // placed at the horizon) to 1 (the top).
    std::vector<glm::vec2> strip;
    // 16 rows need 17 pairs of points, so the strip has 34 vertices.
    constexpr int kRows = 16;
    for (int i = 0; i <= kRows; ++i) {
        const float t = float(i) / float(kRows);
        strip.push_back({-1.0f, t});
        strip.push_back({1.0f, t});
    }
    skyVertices_ = int(strip.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip.size() * sizeof(glm::vec2)), strip.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    // One plane serves every sprite: visit() scales it by the sprite's size in the model matrix.
    quad_ = std::make_shared<Mesh>(MeshBuilder::plane(1, 1));
    // Sprites carry no material of their own. Colour and atlas rectangle travel with each
    // instance, so sprites of one kind can share a material and therefore a batch.
    for (Material* m : {&spriteLit_, &spriteUnlit_, &plainLit_, &plainUnlit_}) {
        m->transparent = true;
        m->specular = 0;
    }
    spriteUnlit_.unlit = plainUnlit_.unlit = true;
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    stillMap_.release();
    liveMap_.release();
}

// --------------------------------------------------------------- gather

void SceneRenderer::visit(const GameObject& o, const Pose& parentWorld, int quality,
                          const SpriteAtlas& atlas, glm::ivec2 size) {
    // Walks depth first, building each world pose from the parent's. An inactive or destroyed
    // object ends the walk here, so its whole subtree is left out.
    if (!o.activeInTree() || o.destroyed()) return;
    const Pose world = parentWorld * o.localPose();
    for (const auto& c : o.components()) {
        if (!c->activeAndEnabled()) continue;
        if (const auto* mv = dynamic_cast<const MeshView*>(c.get())) {
            if (!mv->mesh || !mv->material || quality < mv->minQuality ||
                quality > mv->maxQuality || mv->mesh->indices.empty())
                continue;
            // The item takes the address of the component's mesh pointer, not a copy, so the
            // component must stay alive while the lists and batches are in use. A transparent mesh
            // casts no shadow, whatever its flag says.
            addItem(mv->material->transparent ? transparent_ : opaque_, mv, &mv->mesh,
                    mv->material.get(), world.matrix(), glm::vec4(1.0f), {0, 0, 1, 1},
                    mv->castShadows && !mv->material->transparent);
        } else if (const auto* sv = dynamic_cast<const SpriteView*>(c.get())) {
            if (quality < sv->minQuality || quality > sv->maxQuality) continue;
            const SpriteInfo* info = sv->sprite.empty() ? nullptr : atlas.find(sv->sprite);
            const SpriteInfo& s = info ? *info : atlas.white();
            glm::vec4 rect(s.uvMin, s.uvMax - s.uvMin);
            if (!info) rect = glm::vec4((s.uvMin + s.uvMax) * 0.5f, 0, 0);  // plain colour
            const glm::mat4 m =
                world.matrix() * glm::scale(glm::mat4(1.0f), glm::vec3(sv->size.x, 1, sv->size.y));
            // gather() gives the atlas texture to the two sprite materials only. A sprite with an
            // empty or unknown name gets a plain one and draws as its colour alone.
            const Material* mat = info ? (sv->lit ? &spriteLit_ : &spriteUnlit_)
                                       : (sv->lit ? &plainLit_ : &plainUnlit_);
            addItem(sprites_, sv, &quad_, mat, m, sv->color, rect, false);
        } else if (const auto* cv = dynamic_cast<const CameraView*>(c.get())) {
            View v;
            v.position = world.position;
            v.forward = world.forward();
            v.view = CameraView::viewMatrix(world);
            const auto rect = viewRect(*cv, size);
            if (!rect) continue;
            v.viewport = *rect;
            v.proj = cv->projection(float(v.viewport.z) / float(v.viewport.w));
            v.depth = cv->depth;
            // Near stays above zero and far at least 0.1 beyond it, because renderView() divides
            // by their difference for the fog.
            v.nearPlane = std::max(cv->nearPlane, 0.01f);
            v.farPlane = std::max(cv->farPlane, v.nearPlane + 0.1f);
            views_.push_back(v);
        }
    }
    for (const auto& ch : o.children())
        visit(*ch, world, quality, atlas, size);
}

// Finds a camera's viewport in GL pixels, from its own rectangle or from the screen box of the UI
// node it is fitted to. No value means no view this frame: the node is not in the layout, or the
// rectangle rounds to no pixels.
std::optional<glm::ivec4> SceneRenderer::viewRect(const CameraView& cv, glm::ivec2 size) const {
    glm::vec4 r = cv.pixelRect(glm::vec2(size));
    if (cv.fitTo) {
        const GameObject* target = cv.fitTo.get();
        const UiNode* node = nullptr;
        // When several nodes belong to the object, the last one counts.
        if (ui_)
            for (const UiNode& n : *ui_)
                if (n.object == target) node = &n;
        if (!node) return std::nullopt;  // hidden
        // All four corners are mapped, since after a transform the extremes need not come from the
        // node's min and max.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 corner : {node->min, node->max, glm::vec2(node->min.x, node->max.y),
                                 glm::vec2(node->max.x, node->min.y)}) {
            const glm::vec2 p = UiLayout::toScreen(*node, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo = glm::clamp(lo, glm::vec2(0.0f), glm::vec2(size));
        hi = glm::clamp(hi, glm::vec2(0.0f), glm::vec2(size));
        r = glm::vec4(lo, hi - lo);
    }
    // The rectangle counts y from the top and GL from the bottom: in a window 600 high, one at y
    // 100 that is 200 high starts at 600 - 100 - 200 = 300.
    const glm::ivec4 px(int(std::lround(r.x)), int(std::lround(float(size.y) - r.y - r.w)),
                        int(std::lround(r.z)), int(std::lround(r.w)));
    if (px.z <= 0 || px.w <= 0) return std::nullopt;
    return px;
}

void SceneRenderer::gather(const Engine& engine, glm::ivec2 size, int quality,
                           const SpriteAtlas& atlas) {
    // Later steps keep pointers to items in these lists, movingItems_ among them, so nothing may
    // be added once gathering is over.
    views_.clear();
    opaque_.clear();
    sprites_.clear();
    transparent_.clear();
    light_ = LightSettings{};
    if (const auto* l = engine.findComponent<Lighting>(); l && l->activeAndEnabled())
        light_ = l->settings;
    spriteLit_.texture = spriteUnlit_.texture = atlas.texture();
    for (const auto& r : engine.roots())
        visit(*r, Pose{}, quality, atlas, size);
    // Views are drawn in rising depth, later ones over earlier ones, and equal depths keep tree
    // order. The first becomes the main view, which shadows and lastMainView() follow.
    std::stable_sort(views_.begin(), views_.end(),
                     [](const View& a, const View& b) { return a.depth < b.depth; });
}

// Compares the matrix with the one stored under the item's key, so a turn on the spot counts as
// movement too. An item that last changed on frame 100 is moving through frame 159 and scenery
// from frame 160. The seenFrame mark lets draw() forget items that are gone.
bool SceneRenderer::moved(const void* key, const glm::mat4& model) {
    Motion& m = motion_[key];
    if (m.model != model) {
        m.model = model;
        m.movedFrame = frame_;
    }
    m.seenFrame = frame_;
    // Still for a second before counting as scenery again, so a car that
    // stops and starts does not redraw the still map each time.
    return m.movedFrame + kStillFrames > frame_;
}

// Stores an item with a bounding sphere in the world: the box centre put through the model matrix,
// and half the box diagonal times the largest axis scale, so uneven scaling stays inside. A box of
// 2 by 2 by 1 has a diagonal of 3 and a radius of 1.5; stretched by 3 along one axis it gets 4.5.
void SceneRenderer::addItem(std::vector<Item>& list, const void* key,
                            const std::shared_ptr<Mesh>* mesh, const Material* material,
                            const glm::mat4& model, const glm::vec4& tint, const glm::vec4& uvRect,
                            bool castShadows) {
    const Mesh& m = **mesh;
    const glm::vec3 localCentre = (m.boundsMin() + m.boundsMax()) * 0.5f;
    const float localRadius = 0.5f * glm::length(m.boundsMax() - m.boundsMin());
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    Item it{mesh,
            material,
            {model, tint, uvRect},
            castShadows,
            glm::vec3(model * glm::vec4(localCentre, 1.0f)),
            localRadius * scale,
            key};
    // The short circuit keeps items that cast no shadow out of motion_.
    it.moving = castShadows && moved(key, model);
    // Starts as the full mesh; prepare() may swap in the far one for a view.
    it.drawn = mesh;
    list.push_back(it);
}

namespace {

// The six planes of a view-projection (normals inwards).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // A point is inside when x, y and z each lie between -w and w in clip space, and each of those
    // bounds is a sum or difference of matrix rows. The transpose makes rows reachable as columns.
    // Dividing by the normal's length turns plane distances into metres, which visible() compares
    // with radii.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& plane : p)
        plane /= glm::length(glm::vec3(plane));
    return p;
}

// Highest point of a mesh's bounds in the world.
float worldTop(const Mesh& m, const glm::mat4& model) {
    // The low three bits of i choose max or min on x, y and z; 5 takes max x, min y, max z. All
    // eight corners are tried because any of them can be the highest once the box is tilted.
    float top = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? m.boundsMax().x : m.boundsMin().x,
                               (i & 2) ? m.boundsMax().y : m.boundsMin().y,
                               (i & 4) ? m.boundsMax().z : m.boundsMin().z);
        top = std::max(top, (model * glm::vec4(corner, 1.0f)).y);
    }
    return top;
}

// Rejects a sphere that lies wholly behind one plane. Near a corner of the frustum a sphere
// outside it can still pass, which costs a draw but drops nothing that shows.
bool visible(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Draw order of casters: by mesh, then material, so instances batch.
template <class Item>
bool byMeshThenMaterial(const Item* a, const Item* b) {
    // Addresses give no meaningful order, but the same one from frame to frame while the meshes
    // live, which the print in prepareShadows() relies on.
    if (a->mesh->get() != b->mesh->get()) return a->mesh->get() < b->mesh->get();
    return a->material < b->material;
}

}  // namespace

// Appends the items' instance data and merges neighbours that share mesh and material. Only
// adjacent items merge, so callers sort first: A, A, B, A gives batches of 2, 1 and 1. A batch's
// instances must lie in one run, so each call starts with an empty output list.
void SceneRenderer::pack(std::vector<Item*>& items, std::vector<Batch>& out, bool drawn) {
    for (Item* it : items) {
        const std::shared_ptr<Mesh>* mesh = drawn ? it->drawn : it->mesh;
        Batch* last = out.empty() ? nullptr : &out.back();
        if (last && last->mesh->get() == mesh->get() && last->material == it->material) {
            ++last->count;
        } else {
            // The first item's distance stands for the batch. For opaque items that is the nearest
            // one, since prepare() sorts each group by distance.
            out.push_back({mesh, it->material, instances_.size(), 1, it->distance});
        }
        instances_.push_back(it->data);
    }
}

SceneRenderer::Pass SceneRenderer::prepare(const Planes& planes, glm::vec3 eye,
                                           float pixelsPerMetre) {
    // pixelsPerMetre is how many pixels one metre covers at a distance of one metre, so a radius r
    // at distance d covers r * pixelsPerMetre / d. The tests multiply by d instead, which also
    // holds at distance zero. With 500 pixels per metre, a radius of 0.1 m gets its far mesh
    // beyond 5 m and is dropped beyond about 33 m.
    Pass pass;
    auto select = [&](std::vector<Item>& from) {
        std::vector<Item*> out;
        for (Item& it : from) {
            if (!visible(planes, it.centre, it.radius)) continue;
            // The items are shared by all views, and distance and drawn are overwritten for each,
            // so a view must be sorted and packed before the next one is prepared.
            it.distance = glm::length(it.centre - eye);
            if (it.radius * pixelsPerMetre < kMinPixels * it.distance) continue;
            out.push_back(&it);
        }
        return out;
    };
    auto opaque = select(opaque_);
    // Small on screen: a few flat faces show as much as the whole mesh.
    for (Item* it : opaque)
        it->drawn =
            !it->material->texture && it->radius * pixelsPerMetre < kFarPixels * it->distance
                ? &cache_->farMesh(*it->mesh)
                : it->mesh;
    // Grouped by mesh and material, nearest first within a group.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
        // Compares the mesh chosen for drawing, as pack() does here; near and far copies of one
        // mesh would otherwise alternate and break up the batches.
        if (a->drawn->get() != b->drawn->get()) return a->drawn->get() < b->drawn->get();
        if (a->material != b->material) return a->material < b->material;
        return a->distance < b->distance;
    });
    pack(opaque, pass.opaque, true);
    // Nearest batches first so the depth test rejects what they hide before
    // it is shaded; ground-sized meshes last (smallest first), as they hide
    // little.
    auto size = [](const Batch& b) {
        const Mesh& m = **b.mesh;
        return glm::length(m.boundsMax() - m.boundsMin());
    };
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [&](const Batch& a, const Batch& b) {
        // Batches with diagonals of 200, 3 and 80 come out as 3, 80, 200: small before large, then
        // by size among the large.
        const float sa = size(a), sb = size(b);
        const bool la = sa > kLargeMesh, lb = sb > kLargeMesh;
        if (la != lb) return lb;
        return la ? sa < sb : a.nearest < b.nearest;
    });
    // Sprites are not sorted. They write no depth, so tree order decides which covers which.
    auto sprites = select(sprites_);
    pack(sprites, pass.sprites);
    auto transparent = select(transparent_);
    // Farthest first, because blending needs what lies behind to be there already. Items batch
    // only where neighbours happen to match.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    pack(transparent, pass.transparent);
    return pass;
}

std::vector<SceneRenderer::Item*> SceneRenderer::shadowCasters(const Planes& planes,
                                                               ShadowPasses& out) {
    std::vector<Item*> casters;
    out.groundHeight = light_.groundHeight;
    bool ground = false;
    for (Item& it : opaque_) {
        // Ground must have castShadows set as well, or its height is not picked up below.
        if (!it.castShadows || !visible(planes, it.centre, it.radius)) continue;
        const Mesh& m = **it.mesh;
        if (glm::length(m.boundsMax() - m.boundsMin()) > kLargeMesh) {
            // Ground: casts nothing on itself; flat shadows lie on its top.
            const float top = worldTop(m, it.data.model);
            // The first ground found replaces the height from the light settings and later ones
            // can only raise it: a setting of 0 with tops at -2 and -1 ends at -1.
            out.groundHeight = ground ? std::max(out.groundHeight, top) : top;
            ground = true;
            continue;
        }
        casters.push_back(&it);
    }
    return casters;
}

SceneRenderer::ShadowPasses SceneRenderer::prepareGroundShadows(const Planes& planes, glm::vec3 eye,
                                                                float pixelsPerMetre) {
    ShadowPasses out;
    // The planes are the main view's own, so a caster outside that view leaves no footprint.
    std::vector<Item*> casters = shadowCasters(planes, out);
    // At 500 pixels per metre a radius of 0.1 m loses its ground shadow beyond 12.5 m, well before
    // the thing itself is dropped.
    std::erase_if(casters, [&](const Item* it) {
        return it->radius * pixelsPerMetre < kMinShadowPixels * glm::length(it->centre - eye);
    });
    footprints_.begin(glm::normalize(light_.sunDirection), out.groundHeight);
    for (const Item* it : casters)
        footprints_.add(it->key, cache_->shadowProxy(*it->mesh), it->data.model);
    out.footprints = &footprints_.finish();
    // The footprints are drawn as a single instance. Its entry has to be in the array before
    // upload(), like those of the batches.
    out.footprintInstance = instances_.size();
    instances_.push_back(InstanceData{});
    return out;
}

SceneRenderer::ShadowPasses SceneRenderer::prepareShadows(const Planes& planes) {
    // Splits the casters so that the still ones' map can be kept from frame to frame while only
    // the moving ones are drawn again.
    ShadowPasses out;
    std::vector<Item*> still, moving;
    for (Item* it : shadowCasters(planes, out))
        (it->moving ? moving : still).push_back(it);
    std::stable_sort(still.begin(), still.end(), byMeshThenMaterial<Item>);
    std::stable_sort(moving.begin(), moving.end(), byMeshThenMaterial<Item>);
    // FNV-1a over what the still casters are and where they stand.
    uint64_t h = 1469598103934665603ull;
    auto mixIn = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    // The mesh's address, its version and its matrix go in, so adding, removing, swapping or
    // shifting a still caster changes the print. Order counts as well, hence the sort beforehand.
    for (const Item* it : still) {
        const Mesh* m = it->mesh->get();
        mixIn(&m, sizeof m);
        const uint32_t version = m->version();
        mixIn(&version, sizeof version);
        mixIn(&it->data.model, sizeof it->data.model);
    }
    out.stillPrint = h;
    stats_.movingCasters = int(moving.size());
    // Kept for liveMatrix(), which fits its box around these items later in the frame.
    movingItems_.assign(moving.begin(), moving.end());
    pack(still, out.still.opaque);
    pack(moving, out.moving.opaque);
    return out;
}

// Sends the instances of all views and shadows in one go. The call with null data asks for new
// storage first, so the driver need not wait for draws that still read the last frame's instances.
void SceneRenderer::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, cache_->instanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(InstanceData)),
                    instances_.data());
    stats_.instances = int(instances_.size());
}

// -------------------------------------------------------------- shadows

void SceneRenderer::DepthMap::ensure(int wanted) {
    // The GL names are made once and kept; a change of size only gives the texture new storage,
    // whose contents are undefined until something is drawn or cleared.
    if (size == wanted && texture) return;
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16 bits over the light's 120 m of depth: 2 mm steps, half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, wanted, wanted, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With the compare mode on, a lookup returns the outcome of a depth test instead of a depth,
    // and linear filtering can blend neighbouring outcomes into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so drawing to and reading from colour are turned off; some GL
    // versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    size = wanted;
}

// Zeroing the names and the size makes a second release do nothing and lets ensure() start afresh.
void SceneRenderer::DepthMap::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    fbo = texture = 0;
    size = 0;
}

// Places a square box, twice the shadow range wide, around a point at height zero half a range
// ahead of the camera, so more of the map lies in front than behind. With a range of 40 m and the
// sun overhead, it reaches about 60 m ahead and 20 m back, before snapping.
glm::mat4 SceneRenderer::shadowMatrix(const View& main, int mapSize) {
    const glm::vec3 toSun = -glm::normalize(light_.sunDirection);
    const float range = std::max(light_.shadowRange, 1.0f);
    glm::vec3 flat(main.forward.x, 0, main.forward.z);
    // A camera looking straight up or down has no level direction, and normalizing a zero vector
    // would give NaNs.
    flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
    glm::vec3 focus = main.position + flat * (range * 0.5f);
    focus.y = 0;
    // lookAt() needs an up vector that is not parallel to the view direction, so a sun near the
    // zenith takes z.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits at the origin, so this matrix depends on the sun alone. The camera's movement
    // enters only through the projection, where it can be snapped.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -toSun, up);
    lightView_ = view;
    // The box moves in steps of whole texels (shadows do not crawl), and
    // coarse ones, so the still casters' map serves many frames.
    const glm::vec3 c = glm::vec3(view * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * range / float(mapSize);
    // With a range of 50 m and a map of 2048, a texel is about 0.049 m and the wanted 10 m step is
    // 204.8 texels, rounded to 205, or about 10.01 m. Between steps the matrix stays exactly
    // equal, which the comparison in renderShadows() needs.
    const float step = std::max(texel, std::round(range * kShadowStep / texel) * texel);
    const glm::vec3 snapped = glm::floor(c / step + 0.5f) * step;
    // The light looks down its negative z axis, so the near and far distances are taken from -z.
    const glm::mat4 proj =
        glm::ortho(snapped.x - range, snapped.x + range, snapped.y - range, snapped.y + range,
                   -snapped.z - kLightDepth, -snapped.z + kLightDepth);
    return proj * view;
}

// Draws a pass's opaque batches into the depth map whose framebuffer the caller has bound.
void SceneRenderer::drawCasters(const Pass& pass, const glm::mat4& lightViewProj, int mapSize,
                                bool clear) {
    glViewport(0, 0, mapSize, mapSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The scissor test is off for this, as glClear obeys it and the border texels would keep old
    // depths.
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels stay clear, so lookups outside the map (clamped to
    // the edge) read "lit" without a test in the shader.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, mapSize - 2, mapSize - 2);
    // Both sides are drawn, so a surface blocks the sun whichever way it faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun, further on slopes, so that lit surfaces do not
    // shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.use();
    uniform(depth_, "uLightViewProj", lightViewProj);
    // A negative tap count tells drawBatches() to leave materials alone and use the shadow meshes.
    drawBatches(pass.opaque, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// Fits the box tightly so a small map still gives fine texels. It needs no snapping to spare
// redraws, since this map is drawn anew each frame that has moving casters. At least one moving
// item is required, or lo and hi keep their starting values.
glm::mat4 SceneRenderer::liveMatrix(const glm::mat4& lightView) const {
    // A box around the moving casters' spheres, as seen from the sun.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Item* it : movingItems_) {
        const glm::vec3 c = glm::vec3(lightView * glm::vec4(it->centre, 1.0f));
        lo = glm::min(lo, c - glm::vec3(it->radius));
        hi = glm::max(hi, c + glm::vec3(it->radius));
    }
    const float range = std::max(light_.shadowRange, 1.0f);
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    // Half the wider side plus half a metre of margin: casters spread over 10 m by 6 m get 5.5.
    // The shadow range is the upper limit, so casters spread wider than that can fall outside the
    // map.
    const float half = std::clamp(0.5f * std::max(hi.x - lo.x, hi.y - lo.y) + 0.5f, 2.0f, range);
    const float mid = 0.5f * (lo.z + hi.z);
    return glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                      -mid - kLightDepth, -mid + kLightDepth) *
           lightView;
}

void SceneRenderer::renderShadows(const ShadowPasses& passes, const glm::mat4& lightViewProj,
                                  int mapSize) {
    // Must be worked out before ensure(), which overwrites the size compared here.
    const bool stale = stillMap_.size != mapSize || passes.stillPrint != stillPrint_ ||
                       lightViewProj != stillLight_;
    stillMap_.ensure(mapSize);
    if (stale) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillMap_.fbo);
        drawCasters(passes.still, lightViewProj, mapSize, true);
        stillPrint_ = passes.stillPrint;
        stillLight_ = lightViewProj;
        ++stats_.shadowRedraws;
    }
    // Moving casters: every frame, in their own small map.
    const int liveSize = std::max(256, mapSize / 2);
    liveMap_.ensure(liveSize);
    if (passes.moving.opaque.empty()) {
        if (!liveEmpty_) {
            glBindFramebuffer(GL_FRAMEBUFFER, liveMap_.fbo);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            liveEmpty_ = true;
        }
        return;
    }
    liveViewProj_ = liveMatrix(lightView_);
    glBindFramebuffer(GL_FRAMEBUFFER, liveMap_.fbo);
    drawCasters(passes.moving, liveViewProj_, liveSize, true);
    liveEmpty_ = false;
}

// ----------------------------------------------------------------- views

ShaderProgram* SceneRenderer::program(const LitVariant& v) {
    // Bit 0 is unlit, bit 1 textured, and the taps start at bit 2: lit, textured with 4 taps gives
    // 2 + 16 = 18. useLit() builds the same key to find the entry, so the two must change
    // together.
    const int key = (v.unlit ? 1 : 0) | (v.textured ? 2 : 0) | (v.shadowTaps << 2);
    auto it = lit_.find(key);
    if (it != lit_.end()) return it->second.program.get();
    auto prog = std::make_unique<ShaderProgram>();
    const std::string defines = "#define UNLIT " + std::to_string(v.unlit ? 1 : 0) +
                                "\n#define TEXTURED " + std::to_string(v.textured ? 1 : 0) +
                                "\n#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n";
    // A failed build stores nothing, so the next use of the variant tries again.
    if (!prog->build("lit", ShaderSources::litVertex, ShaderSources::litFragment, gles_, defines))
        return nullptr;
    ShaderProgram* raw = prog.get();
    lit_[key] = LitProgram{std::move(prog), 0};
    return raw;
}

void SceneRenderer::useLit(const Material& m, int shadowTaps) {
    // Unlit materials take no shadow taps, so they share one variant at every shadow quality.
    const LitVariant v{m.unlit, m.texture != nullptr, m.unlit ? 0 : shadowTaps};
    ShaderProgram* p = program(v);
    if (!p) return;
    const int key = (v.unlit ? 1 : 0) | (v.textured ? 2 : 0) | (v.shadowTaps << 2);
    LitProgram& lp = lit_[key];
    p->use();
    current_ = p;
    // Uniform values stay with their program, so those common to a view are sent once per program
    // and view. Despite its name, frameStamp_ rises with each view.
    if (lp.stamp == frameStamp_) return;
    // First use in this view: the view's and the light's values.
    lp.stamp = frameStamp_;
    const ViewUniforms& u = viewUniforms_;
    uniform(*p, "uViewProj", u.viewProj);
    uniform(*p, "uLightViewProj", u.lightViewProj);
    uniform(*p, "uLiveViewProj", u.liveViewProj);
    uniform(*p, "uCamPos", u.eye);
    uniform(*p, "uSunDir", -glm::normalize(light_.sunDirection));
    uniform(*p, "uSunColor", light_.sunColor * light_.sunIntensity);
    uniform(*p, "uAmbientSky", light_.ambientSky);
    uniform(*p, "uAmbientGround", light_.ambientGround);
    uniform(*p, "uFogColor", light_.fogColor);
    uniform(*p, "uFog", u.fog);
    uniform(*p, "uShadowTexel", u.shadowTexel);
    // The texture units must agree with the bindings elsewhere: applyMaterial() uses 0 for the
    // material, renderView() puts the still map on 1 and the live map on 2.
    uniform(*p, "uTex", 0);
    uniform(*p, "uShadowMap", 1);
    uniform(*p, "uLiveMap", 2);
}

// The program is chosen first, because the material's uniforms go to whichever is in use.
void SceneRenderer::applyMaterial(const Material& m, int shadowTaps) {
    useLit(m, shadowTaps);
    if (!current_) return;
    ShaderProgram& p = *current_;
    uniform(p, "uColor", m.color);
    uniform(p, "uTexScale", m.textureScale);
    uniform(p, "uTexOffset", m.textureOffset);
    uniform(p, "uSpecular", m.specular);
    uniform(p, "uShininess", std::max(m.shininess, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_->texture(m.texture));
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, int shadowTaps) {
    // Materials are applied only where they change between batches. Starting from none on every
    // call means other passes may switch programs and state in between.
    const Material* material = nullptr;
    for (const Batch& b : batches) {
        // Shadows (no material) draw the meshes' simple stand-ins.
        const GpuCache::GpuMesh& g =
            shadowTaps >= 0 ? cache_->mesh(*b.mesh) : cache_->shadowMesh(*b.mesh);
        if (shadowTaps >= 0 && b.material != material) {
            applyMaterial(*b.material, shadowTaps);
            material = b.material;
        }
        glBindVertexArray(g.vao);
        // This draw call takes no first instance, so the batch's start is handed over here. The
        // vertex array is bound beforehand, since attribute pointers are part of its state.
        cache_->bindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
        ++stats_.drawCalls;
        stats_.triangles += long(g.indexCount / 3) * long(b.count);
    }
    glBindVertexArray(0);
}

// Finds how low on the screen the horizon can appear, from -1 at the bottom to 1 at the top, so
// that the sky is drawn no lower than needed. Unclear cases answer -1, which covers the whole
// height.
float SceneRenderer::horizonNdc(const View& v) {
    // The horizon at the screen's left and right edges: far points in
    // level directions along the frustum's side edges.
    glm::vec3 flat(v.forward.x, 0, v.forward.z);
    if (glm::length(flat) < 1e-3f) return -1.0f;  // looking straight up or down
    flat = glm::normalize(flat);
    const glm::vec3 side(flat.z, 0, -flat.x);
    // For a perspective projection this is the tangent of half the horizontal angle, 1 at 90
    // degrees. The factor 1.2 below reaches a little past the screen's edges.
    const float halfWidth = 1.0f / v.proj[0][0];
    float lowest = 1.0f;
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 dir = glm::normalize(flat + side * (s * halfWidth * 1.2f));
        const glm::vec4 c = v.proj * v.view * glm::vec4(v.position + dir * 1e4f, 1.0f);
        // A point behind the camera has no usable place on the screen.
        if (c.w <= 0) return -1.0f;
        lowest = std::min(lowest, c.y / c.w);
    }
    // The margin of 0.05 is 2.5 percent of the view's height, as the range spans 2.
    return std::clamp(lowest - 0.05f, -1.0f, 1.0f);
}

void SceneRenderer::drawSky(const View& v) {
    // At the far plane behind everything drawn so far, and only above the
    // horizon: depth tests cost even where they fail. Below it the clear
    // colour (the ground's) shows.
    const float bottom = horizonNdc(v);
    if (bottom >= 1.0f) return;
    glEnable(GL_DEPTH_TEST);
    // Cleared pixels hold depth 1, and a sky at the far plane has that same depth, so equal must
    // pass.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.use();
    uniform(sky_, "uInvViewProj", glm::inverse(v.proj * v.view));
    uniform(sky_, "uCamPos", v.position);
    uniform(sky_, "uSkyTop", light_.skyTop);
    uniform(sky_, "uSkyHorizon", light_.skyHorizon);
    uniform(sky_, "uGround", groundColor());
    uniform(sky_, "uBottom", bottom);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, skyVertices_);
    glBindVertexArray(0);
}

void SceneRenderer::drawGroundShadows(const View& v) {
    if (!shadows_.footprints || (*shadows_.footprints)->indices.empty()) return;
    const glm::vec3 dir = glm::normalize(light_.sunDirection);
    // The direction points away from the sun, so y is negative by day; -0.05 is a sun about 3
    // degrees up.
    if (dir.y > -0.05f) return;  // the sun at the horizon: no sensible shadows
    // As dark as the sun's share of the ground's light.
    auto luminance = [](glm::vec3 c) { return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f)); };
    const float sun = luminance(light_.sunColor) * light_.sunIntensity * -dir.y;
    // A white sun of intensity 1 straight overhead, with sky light of luminance 0.5, gives 0.9 * 1
    // / 1.5 = 0.6. The floor of 0.001 avoids dividing by zero when there is no light at all.
    const float strength = 0.9f * sun / std::max(sun + luminance(light_.ambientSky), 1e-3f);
    groundShadow_.use();
    uniform(groundShadow_, "uViewProj", v.proj * v.view);
    uniform(groundShadow_, "uLightDir", dir);
    uniform(groundShadow_, "uGround", shadows_.groundHeight);
    uniform(groundShadow_, "uStrength", strength);
    glDisable(GL_CULL_FACE);
    // Where footprints overlap the ground is darkened once.
    glEnable(GL_STENCIL_TEST);
    // The first footprint on a pixel finds 0 and raises it to 1; later ones then fail the test.
    // renderView() clears the stencil for each view, so every view starts from 0.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    const GpuCache::GpuMesh& g = cache_->mesh(*shadows_.footprints);
    glBindVertexArray(g.vao);
    cache_->bindInstances(shadows_.footprintInstance);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += g.indexCount / 3;
    glDisable(GL_STENCIL_TEST);
    // Another program is in use now, so current_ must not go on naming a lit one.
    current_ = nullptr;
}

void SceneRenderer::renderView(const View& v, const glm::mat4& lightViewProj,
                               const RenderQuality& q) {
    probe_->start(FrameStage::Clear);
    glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    // The viewport does not limit glClear; the scissor keeps this view's clear from wiping the
    // others.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    glDepthMask(GL_TRUE);
    const glm::vec3 g = groundColor();
    glClearColor(g.r, g.g, g.b, 1.0f);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++frameStamp_;
    // Depth along the view from the depth value d (0..1): n f / (f - d (f - n)).
    const float n = v.nearPlane, f = v.farPlane;
    const float span = std::max(light_.fogEnd - light_.fogStart, 0.001f);
    // The first two terms recover distance as x / (y - d). With near 1 and far 101 both are 1.01,
    // so d = 0 gives 1 and d = 1 gives 1.01 / 0.01 = 101. Distance times the third minus the
    // fourth then runs from 0 at fogStart to 1 at fogEnd.
    const glm::vec4 fog(n * f / (f - n), f / (f - n), 1.0f / span, light_.fogStart / span);
    viewUniforms_ = {v.proj * v.view,
                     lightViewProj,
                     liveViewProj_,
                     v.position,
                     q.shadowMap() ? 1.0f / float(q.shadowMapSize) : 0.0f,
                     fog};
    const int taps = q.shadowMap() ? q.shadowTaps : 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, q.shadowMap() ? stillMap_.texture : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, q.shadowMap() ? liveMap_.texture : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // CameraView::viewMatrix mirrors (Z flip): front faces wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    probe_->start(FrameStage::Opaque);
    drawBatches(v.pass.opaque, taps);
    probe_->start(FrameStage::Sky);
    drawSky(v);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque pixel gives 0.5 + 0.5
    // = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are tested against the opaque depths but write none, so they do not cut holes
    // in one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls sprites and ground shadows towards the camera, so those lying flat on a surface win
    // the depth test against it.
    glPolygonOffset(-1.0f, -4.0f);
    probe_->start(FrameStage::Sprites);
    drawBatches(v.pass.sprites, taps);
    probe_->start(FrameStage::GroundShadows);
    if (q.shadowMode == ShadowMode::Ground) drawGroundShadows(v);
    glDisable(GL_POLYGON_OFFSET_FILL);
    probe_->start(FrameStage::Transparent);
    drawBatches(v.pass.transparent, taps);
    // Put back for what follows: with the depth mask off, a later glClear would leave the depth
    // buffer as it is.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::draw(const Engine& engine, glm::ivec2 size, int quality, const RenderQuality& q,
                         const SpriteAtlas& atlas, const std::vector<UiNode>& ui) {
    // Borrowed from the caller for viewRect(); the pointer is of no use once draw() has returned.
    ui_ = &ui;
    stats_ = SceneStats{};
    if (!ok_) return;
    probe_->start(FrameStage::Prepare);
    ++frame_;
    // Every 600 frames, entries not seen for more than 600 are forgotten, so motion_ does not keep
    // growing as objects come and go.
    if (frame_ % 600 == 0)
        std::erase_if(motion_, [&](const auto& m) { return m.second.seenFrame + 600 < frame_; });
    // The shadow maps bind framebuffers of their own, so the caller's target is noted here and
    // bound again before the views.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    gather(engine, size, quality, atlas);
    stats_.views = int(views_.size());
    // Only the first view is compared. If it fills the target exactly, its own clear covers
    // everything and this one is saved.
    if (views_.empty() || views_.front().viewport != glm::ivec4(0, 0, size.x, size.y)) {
        // Parts no view covers (menus without a 3D view) get a dark backdrop.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.12f, 0.14f, 0.18f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (views_.empty()) return;
    // All views and shadows share this array, so it is emptied once, before the first pack(). The
    // scale handed to prepare() is half the viewport height times the projection's vertical
    // factor: 500 for 1000 rows at a 90 degree angle.
    instances_.clear();
    for (View& v : views_)
        v.pass = prepare(frustumPlanes(v.proj * v.view), v.position,
                         0.5f * float(v.viewport.w) * v.proj[1][1]);
    glm::mat4 lightViewProj(1.0f);
    shadows_ = ShadowPasses{};
    if (q.shadowMap()) {
        // The maps are fitted to the main view alone; further views sample the same ones.
        lightViewProj = shadowMatrix(views_.front(), q.shadowMapSize);
        shadows_ = prepareShadows(frustumPlanes(lightViewProj));
    } else if (q.shadowMode == ShadowMode::Ground) {
        const View& main = views_.front();
        shadows_ = prepareGroundShadows(frustumPlanes(main.proj * main.view), main.position,
                                        0.5f * float(main.viewport.w) * main.proj[1][1]);
    }
    upload();
    probe_->start(FrameStage::Shadows);
    if (q.shadowMap()) renderShadows(shadows_, lightViewProj, q.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    for (const View& v : views_)
        renderView(v, lightViewProj, q);
    // The views narrowed the viewport to their own rectangles; the whole target is set again for
    // whoever draws next.
    glViewport(0, 0, size.x, size.y);
}

// Rebuilds the first view's draws from its batches and the instance array, in drawing order and
// with far meshes where those were used. The batches point at the components' mesh pointers, so
// call it before the scene changes.
ViewDraws SceneRenderer::lastMainView() const {
    ViewDraws out;
    if (views_.empty()) return out;
    const View& v = views_.front();
    out.viewProj = v.proj * v.view;
    out.eye = v.position;
    out.viewport = v.viewport;
    for (const auto* list : {&v.pass.opaque, &v.pass.sprites, &v.pass.transparent})
        for (const Batch& b : *list) {
            ViewDraws::Draw d{*b.mesh, {}, b.material->doubleSided};
            for (size_t i = b.first; i < b.first + b.count; ++i)
                d.models.push_back(instances_[i].model);
            out.draws.push_back(std::move(d));
        }
    return out;
}

}  // namespace platform
