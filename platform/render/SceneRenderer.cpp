/*
 * Turns the engine's object tree into instanced OpenGL draws, one frame per call to draw. gather
 * walks the tree into flat lists of items and views, and prepare culls, sorts and packs them into
 * batches for each view. A batch is a range in one shared instance array, so every pass has to be
 * prepared before upload sends that array to the GPU, and drawing comes after that. Lit shader
 * variants are built when first needed and then kept, and each takes the view's and the light's
 * values once per view.
 */
#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/SpriteAtlas.h"

namespace platform {
namespace {

// Meshes wider than this (metres, bounding-box diagonal) are ground.
constexpr float kLargeMesh = 60.0f;

// These helpers take only the location from p; glUniform writes to the program in use, so p.use()
// must come first.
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

SceneRenderer::SceneRenderer(bool gles, GpuCache& cache) : cache_(&cache), gles_(gles) {
    // The chain stops at the first program that fails, and draw then returns early. Building the
    // plainest lit variant here shows a broken lit shader at start; the other variants wait until
    // a material needs them.
    ok_ = depth_.build("depth", ShaderSources::depthVertex, ShaderSources::depthFragment, gles) &&
          sky_.build("sky", ShaderSources::skyVertex, ShaderSources::skyFragment, gles) &&
          program({false, false, 0}) != nullptr;
    // The sky: a strip of rows across the screen, from 0 (its bottom edge,
    // placed at the horizon) to 1 (the top).
    std::vector<glm::vec2> strip;
    // 16 bands need 17 rows of two points, so the strip has 34 vertices.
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
    // One quad serves every sprite and visit scales it to size, so neighbouring sprites with the
    // same material can share a batch.
    quad_ = std::make_shared<Mesh>(MeshBuilder::plane(1, 1));
    // Batches are told apart by material address, so sprites share these four members instead of
    // having their own. The plain pair never gets a texture, which selects the untextured shader
    // variant.
    for (Material* m : {&spriteLit_, &spriteUnlit_, &plainLit_, &plainUnlit_}) {
        m->transparent = true;
        m->specular = 0;
    }
    spriteUnlit_.unlit = plainUnlit_.unlit = true;
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    // Both stay 0 until ensureShadowMap has run once.
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

// --------------------------------------------------------------- gather

void SceneRenderer::visit(const GameObject& o, const Pose& parentWorld, int quality,
                          const SpriteAtlas& atlas, glm::ivec2 size) {
    // Returning here skips the whole subtree, so the children of an inactive or destroyed object
    // are not drawn either.
    if (!o.activeInTree() || o.destroyed()) return;
    const Pose world = parentWorld * o.localPose();
    for (const auto& c : o.components()) {
        if (!c->activeAndEnabled()) continue;
        if (const auto* mv = dynamic_cast<const MeshView*>(c.get())) {
            // The quality bounds are inclusive: with minQuality 2 a mesh shows at level 2 but not
            // at level 1.
            if (!mv->mesh || !mv->material || quality < mv->minQuality ||
                quality > mv->maxQuality || mv->mesh->indices.empty())
                continue;
            // The item points at the component's own shared_ptr, so the component must stay in
            // place until draw ends. A transparent mesh casts no shadow, whatever its castShadows
            // says.
            addItem(mv->material->transparent ? transparent_ : opaque_, &mv->mesh,
                    mv->material.get(), world.matrix(), glm::vec4(1.0f), {0, 0, 1, 1},
                    mv->castShadows && !mv->material->transparent);
        } else if (const auto* sv = dynamic_cast<const SpriteView*>(c.get())) {
            if (quality < sv->minQuality || quality > sv->maxQuality) continue;
            // An empty name and a name the atlas does not know both end up as a plain-colour quad.
            const SpriteInfo* info = sv->sprite.empty() ? nullptr : atlas.find(sv->sprite);
            const SpriteInfo& s = info ? *info : atlas.white();
            // The rect is a corner and an extent: uvMin 0.25 and uvMax 0.75 give 0.25 with extent
            // 0.5, and the plain case gives the middle, 0.5, with extent 0.
            glm::vec4 rect(s.uvMin, s.uvMax - s.uvMin);
            if (!info) rect = glm::vec4((s.uvMin + s.uvMax) * 0.5f, 0, 0);  // plain colour
            // Sprites lie in the object's local XZ plane, so the second size component stretches
            // z.
            const glm::mat4 m =
                world.matrix() * glm::scale(glm::mat4(1.0f), glm::vec3(sv->size.x, 1, sv->size.y));
            const Material* mat = info ? (sv->lit ? &spriteLit_ : &spriteUnlit_)
                                       : (sv->lit ? &plainLit_ : &plainUnlit_);
            addItem(sprites_, &quad_, mat, m, sv->color, rect, false);
        } else if (const auto* cv = dynamic_cast<const CameraView*>(c.get())) {
            View v;
            v.position = world.position;
            v.forward = world.forward();
            v.view = CameraView::viewMatrix(world);
            const glm::vec4 r = cv->pixelRect(glm::vec2(size));
            // GL counts rows from the bottom, the rect from the top: in a target 720 high, a rect
            // at y 0 with height 360 gets viewport y 360.
            v.viewport = glm::ivec4(int(std::lround(r.x)), int(std::lround(size.y - r.y - r.w)),
                                    int(std::lround(r.z)), int(std::lround(r.w)));
            // Also keeps the aspect ratio below from dividing by zero.
            if (v.viewport.z <= 0 || v.viewport.w <= 0) continue;
            v.proj = cv->projection(float(v.viewport.z) / float(v.viewport.w));
            v.depth = cv->depth;
            views_.push_back(v);
        }
    }
    for (const auto& ch : o.children())
        visit(*ch, world, quality, atlas, size);
}

void SceneRenderer::gather(const Engine& engine, glm::ivec2 size, int quality,
                           const SpriteAtlas& atlas) {
    // Clearing keeps the capacity of these lists, so later frames seldom allocate.
    views_.clear();
    opaque_.clear();
    sprites_.clear();
    transparent_.clear();
    // Reset first, so that last frame's light does not linger when no enabled Lighting component
    // is found.
    light_ = LightSettings{};
    if (const auto* l = engine.findComponent<Lighting>(); l && l->activeAndEnabled())
        light_ = l->settings;
    spriteLit_.texture = spriteUnlit_.texture = atlas.texture();
    for (const auto& r : engine.roots())
        visit(*r, Pose{}, quality, atlas, size);
    // Stable, so cameras of equal depth keep their tree order. The first view after sorting is
    // also the one that places the shadow map.
    std::stable_sort(views_.begin(), views_.end(),
                     [](const View& a, const View& b) { return a.depth < b.depth; });
}

void SceneRenderer::addItem(std::vector<Item>& list, const std::shared_ptr<Mesh>* mesh,
                            const Material* material, const glm::mat4& model, const glm::vec4& tint,
                            const glm::vec4& uvRect, bool castShadows) {
    const Mesh& m = **mesh;
    const glm::vec3 localCentre = (m.boundsMin() + m.boundsMax()) * 0.5f;
    const float localRadius = 0.5f * glm::length(m.boundsMax() - m.boundsMin());
    // The sphere grows by the longest axis: a 2 by 2 by 2 box has radius 1.73, and a scale of (1,
    // 3, 1) makes it 5.2. That is more than needed, but while the axes are at right angles it is
    // never too small.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    list.push_back({mesh,
                    material,
                    {model, tint, uvRect},
                    castShadows,
                    glm::vec3(model * glm::vec4(localCentre, 1.0f)),
                    localRadius * scale});
}

namespace {

// The six planes of a view-projection (normals inwards).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // After the transpose t[i] is row i of the matrix. A point is inside when -w <= x <= w, so row
    // 3 plus row 0 gives the left plane and row 3 minus row 0 the right one; y and z follow the
    // same way.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals turn the plane equation into a real distance, which visible compares with a
    // radius.
    for (auto& plane : p)
        plane /= glm::length(glm::vec3(plane));
    return p;
}

bool visible(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace

// Only neighbours are merged, so the caller's order decides how well items batch: A A B A gives
// three batches with counts 2, 1 and 1. Data is appended in the same order, which keeps each batch
// one unbroken range.
void SceneRenderer::pack(std::vector<Item*>& items, std::vector<Batch>& out) {
    for (Item* it : items) {
        Batch* last = out.empty() ? nullptr : &out.back();
        if (last && last->mesh->get() == it->mesh->get() && last->material == it->material) {
            ++last->count;
        } else {
            // nearest is the distance of the first item, so it is the group's minimum only if the
            // items came sorted nearest first, as the opaque ones do.
            out.push_back({it->mesh, it->material, instances_.size(), 1, it->distance});
        }
        instances_.push_back(it->data);
    }
}

SceneRenderer::Pass SceneRenderer::prepare(const Planes& planes, glm::vec3 eye,
                                           bool shadowCasters) {
    Pass pass;
    // Returns pointers into the gathered lists, so nothing may be added to those lists until
    // packing is done.
    auto select = [&](std::vector<Item>& from, bool casters) {
        std::vector<Item*> out;
        for (Item& it : from) {
            if (casters && !it.castShadows) continue;
            if (!visible(planes, it.centre, it.radius)) continue;
            // Each pass overwrites distance, so the sorting and packing that read it must finish
            // before the next prepare.
            it.distance = glm::length(it.centre - eye);
            out.push_back(&it);
        }
        return out;
    };
    auto opaque = select(opaque_, shadowCasters);
    // Grouped by mesh and material, nearest first within a group.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
        // The order of addresses means nothing in itself; it only has to be consistent so that
        // equal meshes end up side by side.
        if (a->mesh->get() != b->mesh->get()) return a->mesh->get() < b->mesh->get();
        if (a->material != b->material) return a->material < b->material;
        return a->distance < b->distance;
    });
    pack(opaque, pass.opaque);
    // Depth alone comes out the same in whatever order batches are drawn, and sprites and
    // transparent items cast nothing.
    if (shadowCasters) return pass;
    // Nearest batches first so the depth test rejects what they hide before
    // it is shaded; ground-sized meshes last (smallest first), as they hide
    // little.
    auto size = [](const Batch& b) {
        const Mesh& m = **b.mesh;
        return glm::length(m.boundsMax() - m.boundsMin());
    };
    // Batches can be reordered after packing because each carries its own range in instances_.
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [&](const Batch& a, const Batch& b) {
        const float sa = size(a), sb = size(b);
        const bool la = sa > kLargeMesh, lb = sb > kLargeMesh;
        // lb is true here when only b is large, which puts a first. A 10 m mesh 50 m away is thus
        // drawn before a 100 m ground mesh 2 m away; the size is the mesh's own, before any model
        // scale.
        if (la != lb) return lb;
        return la ? sa < sb : a.nearest < b.nearest;
    });
    // Sprites keep the order of the tree walk, so where they overlap the later one is blended over
    // the earlier.
    auto sprites = select(sprites_, false);
    pack(sprites, pass.sprites);
    auto transparent = select(transparent_, false);
    // Blending needs what lies behind to be drawn already. Sorting by distance alone may split
    // equal meshes into several batches, but here the order matters more.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    pack(transparent, pass.transparent);
    return pass;
}

void SceneRenderer::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, cache_->instanceBuffer());
    // Asking for new storage first lets the driver keep the old one for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(InstanceData)),
                    instances_.data());
    stats_.instances = int(instances_.size());
}

// -------------------------------------------------------------- shadows

void SceneRenderer::ensureShadowMap(int size) {
    // The map is kept from frame to frame; a new size gives the same texture new storage.
    if (shadowSize_ == size && shadowTex_) return;
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of the depth comparison instead of the depth itself, and linear
    // filtering can then blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, and some desktop GL versions call such a framebuffer
    // incomplete unless its draw and read buffers are none.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
}

// Builds a box 2 * range wide along the sunlight, centred half a range ahead of the camera at
// height 0, so that more of the map lies in front of the camera than behind it.
glm::mat4 SceneRenderer::shadowMatrix(const View& main, int mapSize) const {
    const glm::vec3 toSun = -glm::normalize(light_.sunDirection);
    const float range = std::max(light_.shadowRange, 1.0f);
    glm::vec3 flat(main.forward.x, 0, main.forward.z);
    // A camera looking straight up or down has no level direction, and normalising a zero vector
    // would spread NaN through the matrix.
    flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
    glm::vec3 focus = main.position + flat * (range * 0.5f);
    focus.y = 0;
    // lookAt breaks down when up is parallel to the view direction, so a sun almost overhead uses
    // Z.
    const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the origin and not from the camera, so the texel grid stays fixed in the world
    // while the sun does not move.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -toSun, up);
    // Snap the focus to whole shadow-map texels so shadows do not crawl.
    const glm::vec3 c = glm::vec3(view * glm::vec4(focus, 1.0f));
    const float texel = 2.0f * range / float(mapSize);
    // With range 64 and a 2048 map a texel is 0.0625, so 10.10 snaps to 10.0625 and the box moves
    // in whole texels only.
    const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
    // View space looks down -z, so -c.z is how far along the light the focus lies. Casters more
    // than 150 units nearer or farther than that are cut off.
    const glm::mat4 proj = glm::ortho(snapped.x - range, snapped.x + range, snapped.y - range,
                                      snapped.y + range, -c.z - 150.0f, -c.z + 150.0f);
    return proj * view;
}

void SceneRenderer::renderShadows(const Pass& pass, const glm::mat4& lightViewProj, int mapSize) {
    ensureShadowMap(mapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, mapSize, mapSize);
    // Clears obey the scissor, so it has to be off for the border texels to be cleared too.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels stay clear, so lookups outside the map (clamped to
    // the edge) read "lit" without a test in the shader.
    glEnable(GL_SCISSOR_TEST);
    // A 1024 map is drawn in texels 1 to 1022.
    glScissor(1, 1, mapSize - 2, mapSize - 2);
    // Without culling, thin sheets and open meshes cast shadows whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that surfaces do not
    // shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    depth_.use();
    uniform(depth_, "uLightViewProj", lightViewProj);
    // With -1 no material is applied, so the depth program and the disabled culling hold for the
    // whole pass.
    drawBatches(pass.opaque, -1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// ----------------------------------------------------------------- views

ShaderProgram* SceneRenderer::program(const LitVariant& v) {
    // The flags take bits 0 and 1 and the taps start at bit 2: lit, textured and 4 taps give 2 +
    // 16 = 18. useLit computes the same key, so change both together.
    const int key = (v.unlit ? 1 : 0) | (v.textured ? 2 : 0) | (v.shadowTaps << 2);
    auto it = lit_.find(key);
    if (it != lit_.end()) return it->second.program.get();
    auto prog = std::make_unique<ShaderProgram>();
    const std::string defines = "#define UNLIT " + std::to_string(v.unlit ? 1 : 0) +
                                "\n#define TEXTURED " + std::to_string(v.textured ? 1 : 0) +
                                "\n#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n";
    if (!prog->build("lit", ShaderSources::litVertex, ShaderSources::litFragment, gles_, defines))
        return nullptr;
    ShaderProgram* raw = prog.get();
    // Stamp 0 matches no view, since renderView raises frameStamp_ before it draws, so a new
    // program gets its view values at first use.
    lit_[key] = LitProgram{std::move(prog), 0};
    return raw;
}

void SceneRenderer::useLit(const Material& m, int shadowTaps) {
    // Unlit materials ignore the taps, so one variant serves them at every shadow setting.
    const LitVariant v{m.unlit, m.texture != nullptr, m.unlit ? 0 : shadowTaps};
    ShaderProgram* p = program(v);
    if (!p) return;
    const int key = (v.unlit ? 1 : 0) | (v.textured ? 2 : 0) | (v.shadowTaps << 2);
    LitProgram& lp = lit_[key];
    p->use();
    current_ = p;
    // A program keeps its uniform values while others are in use, so switching back to it within a
    // view needs no second upload.
    if (lp.stamp == frameStamp_) return;
    // First use in this view: the view's and the light's values.
    lp.stamp = frameStamp_;
    const ViewUniforms& u = viewUniforms_;
    uniform(*p, "uViewProj", u.viewProj);
    uniform(*p, "uLightViewProj", u.lightViewProj);
    uniform(*p, "uCamPos", u.eye);
    uniform(*p, "uSunDir", -glm::normalize(light_.sunDirection));
    uniform(*p, "uSunColor", light_.sunColor * light_.sunIntensity);
    uniform(*p, "uAmbientSky", light_.ambientSky);
    uniform(*p, "uAmbientGround", light_.ambientGround);
    uniform(*p, "uFogColor", light_.fogColor);
    uniform(*p, "uFogRange", glm::vec2(light_.fogStart, light_.fogEnd));
    uniform(*p, "uShadowTexel", u.shadowTexel);
    // Samplers take texture unit numbers: applyMaterial binds unit 0 and renderView binds unit 1.
    uniform(*p, "uTex", 0);
    uniform(*p, "uShadowMap", 1);
}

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
    // Set both ways for each material, so a double-sided one does not leave culling off for the
    // next.
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, int shadowTaps) {
    const Material* material = nullptr;
    for (const Batch& b : batches) {
        const GpuCache::GpuMesh& g = cache_->mesh(*b.mesh);
        // Sprites and sorted meshes often repeat a material in a row, so its state is set only
        // when it changes.
        if (shadowTaps >= 0 && b.material != material) {
            applyMaterial(*b.material, shadowTaps);
            material = b.material;
        }
        glBindVertexArray(g.vao);
        cache_->bindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
        ++stats_.drawCalls;
        // 12 indices drawn 100 times count as 400 triangles; the shadow pass is counted too.
        stats_.triangles += long(g.indexCount / 3) * long(b.count);
    }
    glBindVertexArray(0);
}

float SceneRenderer::horizonNdc(const View& v) {
    // The horizon at the screen's left and right edges: far points in
    // level directions along the frustum's side edges.
    glm::vec3 flat(v.forward.x, 0, v.forward.z);
    // A bottom of -1 is the cautious answer here and below: the sky then covers the whole view.
    if (glm::length(flat) < 1e-3f) return -1.0f;  // looking straight up or down
    flat = glm::normalize(flat);
    const glm::vec3 side(flat.z, 0, -flat.x);
    // In a perspective projection this is the tangent of half the horizontal angle, 1 at 90
    // degrees. The factor 1.2 below goes a little past the screen's edges.
    const float halfWidth = 1.0f / v.proj[0][0];
    float lowest = 1.0f;
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 dir = glm::normalize(flat + side * (s * halfWidth * 1.2f));
        const glm::vec4 c = v.proj * v.view * glm::vec4(v.position + dir * 1e4f, 1.0f);
        if (c.w <= 0) return -1.0f;
        // A rolled camera tilts the horizon, so the lower of the two sides counts.
        lowest = std::min(lowest, c.y / c.w);
    }
    // The margin lets the sky start slightly below the horizon: 0.2 becomes 0.15, and -1.4 is
    // clamped to -1.
    return std::clamp(lowest - 0.05f, -1.0f, 1.0f);
}

void SceneRenderer::drawSky(const View& v) {
    // At the far plane behind everything drawn so far, and only above the
    // horizon: depth tests cost even where they fail. Below it the clear
    // colour (the ground's) shows.
    const float bottom = horizonNdc(v);
    if (bottom >= 1.0f) return;
    glEnable(GL_DEPTH_TEST);
    // The sky has the same depth as a cleared buffer, so a strict less-than test would reject it.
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

void SceneRenderer::renderView(const View& v, const glm::mat4& lightViewProj,
                               const RenderQuality& q) {
    glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport; only the scissor keeps this view from wiping the others.
    glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
    // Depth is not cleared while its mask is off.
    glDepthMask(GL_TRUE);
    const glm::vec3 g = groundColor();
    glClearColor(g.r, g.g, g.b, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    // Makes each lit program take this view's values again at its next use.
    ++frameStamp_;
    viewUniforms_ = {v.proj * v.view, lightViewProj, v.position,
                     q.shadows ? 1.0f / float(q.shadowMapSize) : 0.0f};
    const int taps = q.shadows ? q.shadowTaps : 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, q.shadows ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // CameraView::viewMatrix mirrors (Z flip): front faces wind clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawBatches(v.pass.opaque, taps);
    // After the opaque meshes, so that pixels they hide are not shaded, and before anything
    // blended, which needs the sky behind it.
    drawSky(v);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against depth but do not write it, so they cannot cut
    // holes in one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls ground sprites towards the eye, so they win the depth test against the ground they lie
    // on.
    glPolygonOffset(-1.0f, -4.0f);
    drawBatches(v.pass.sprites, taps);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawBatches(v.pass.transparent, taps);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Back to GL's default winding, as only these mirrored views need the other one.
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::draw(const Engine& engine, glm::ivec2 size, int quality, const RenderQuality& q,
                         const SpriteAtlas& atlas) {
    stats_ = SceneStats{};
    if (!ok_) return;
    GLint target = 0;
    // The shadow pass binds its own framebuffer, so the caller's is noted here and bound again
    // before the views.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    gather(engine, size, quality, atlas);
    stats_.views = int(views_.size());
    if (views_.empty() || views_.front().viewport != glm::ivec4(0, 0, size.x, size.y)) {
        // Parts no view covers (menus without a 3D view) get a dark backdrop.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.12f, 0.14f, 0.18f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (views_.empty()) return;
    instances_.clear();
    // Each view packs its own instances, so a mesh seen by two cameras is stored twice.
    for (View& v : views_)
        v.pass = prepare(frustumPlanes(v.proj * v.view), v.position, false);
    glm::mat4 lightViewProj(1.0f);
    Pass shadowPass;
    if (q.shadows) {
        lightViewProj = shadowMatrix(views_.front(), q.shadowMapSize);
        shadowPass = prepare(frustumPlanes(lightViewProj), views_.front().position, true);
    }
    upload();
    if (q.shadows) renderShadows(shadowPass, lightViewProj, q.shadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    for (const View& v : views_)
        renderView(v, lightViewProj, q);
    // Each view set its own viewport; what follows gets the full size again.
    glViewport(0, 0, size.x, size.y);
}

}  // namespace platform
