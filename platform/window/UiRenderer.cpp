/*
 * Turns laid-out interface nodes into one vertex array of quads and draws it in runs that share a
 * shader. draw() walks the nodes in order and hands their images and texts to image() and text(),
 * which both emit through quad(); quad() also opens a new run when the kind changes. Nothing is
 * sent to GL until all quads are gathered, and the runs are then drawn in the order they were
 * opened, so later elements cover earlier ones. Text layouts, sprite warnings and the index buffer
 * outlive the frame.
 */
#include "platform/window/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/window/GpuCache.h"
#include "platform/window/ShaderSources.h"

namespace platform {
namespace {

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The codes have to match uiFragment, which tells them apart at 1.5 and 2.5.
float fillCode(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        case FillMethod::Radial:
            return 3;
    }
    return 0;
}

// The first of the three component types found decides, even if another on the same object has
// focus.
bool isFocused(const GameObject& o) {
    if (const auto* b = o.getComponent<Button>()) return b->focused;
    if (const auto* t = o.getComponent<Toggle>()) return t->focused;
    if (const auto* s = o.getComponent<ScrollBar>()) return s->focused;
    return false;
}

constexpr glm::vec4 kFocusColor{1.0f, 0.78f, 0.15f, 1.0f};

}  // namespace

UiRenderer::UiRenderer(bool gles, GpuCache& cache) : cache_(&cache) {
    ok_ = true;
    // After one failure the && skips the remaining builds, and draw() then emits nothing.
    for (int kind = 0; kind < 3; ++kind)
        ok_ = ok_ && programs_[kind].build("ui", ShaderSources::uiVertex, ShaderSources::uiFragment,
                                           gles, "#define KIND " + std::to_string(kind) + "\n");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object records this index buffer binding, so draw() only has to bind vao_
    // to get it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes back to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, params)));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void UiRenderer::quad(const UiNode& n, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                      const glm::vec4& color, const glm::vec4& params, int kind) {
    // Invisible quads are dropped before they can split a run.
    if (color.a <= 0.0f) return;
    // Quads of kinds 0, 0, 1, 0 give the runs {0, first 0, count 2}, {1, 2, 1} and {0, 3, 1};
    // merging the two sprite runs would change what covers what.
    if (runs_.empty() || runs_.back().kind != kind) runs_.push_back({kind, quads_, 0});
    ++runs_.back().count;
    const glm::vec2 size = n.max - n.min;
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const glm::vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.pos = UiLayout::toScreen(n, corners[i]);
        v.uv = uvs[i];
        v.color[0] = byte(color.r), v.color[1] = byte(color.g), v.color[2] = byte(color.b),
        v.color[3] = byte(color.a);
        // Measured against the whole element rather than this quad, so a fill cuts across nine
        // slices as one shape: in an element 100 wide, a slice from 10 to 90 gets 0.1 to 0.9. A
        // side of zero length gives 0 instead of a division by zero.
        v.local = glm::vec2(size.x != 0 ? (corners[i].x - n.min.x) / size.x : 0,
                            size.y != 0 ? (corners[i].y - n.min.y) / size.y : 0);
        v.params = params;
        vertices_.push_back(v);
    }
    ++quads_;
}

void UiRenderer::image(const UiNode& n, const Image& img, const SpriteAtlas& atlas) {
    const SpriteInfo* info = img.sprite.empty() ? nullptr : atlas.find(img.sprite);
    // insert() reports true just for a new name, so each unknown sprite is logged once and not
    // every frame.
    if (!img.sprite.empty() && !info && warned_.insert(img.sprite).second)
        Log::warning("Sprite '" + img.sprite + "' (on '" + img.object().name() +
                     "') is unknown; drawn as a plain rectangle");
    const glm::vec4 color = img.color * n.tint;
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const glm::vec4 params(0, fill, fill < 1.0f ? fillCode(img.fillMethod) : 0, 0);
    // A full image needs no cutting and uses the plain sprite shader, which lets it share a run
    // with its neighbours.
    const int kind = fill < 1.0f ? 2 : 0;
    glm::vec2 lo = n.min, hi = n.max;
    if (!info) {
        const SpriteInfo& w = atlas.white();
        // All four corners sample the centre of the white sprite, so filtering does not pull in
        // neighbouring sprites.
        const glm::vec2 mid = (w.uvMin + w.uvMax) * 0.5f;
        quad(n, lo, hi, mid, mid, color, params, kind);
        return;
    }
    if (img.preserveAspect && info->pixels.y > 0) {
        const glm::vec2 size = hi - lo;
        const float aspect = float(info->pixels.x) / float(info->pixels.y);
        glm::vec2 fit = size;
        // A square sprite in a 200 by 100 box: 2 > 1, so the width becomes 100 and lo.x moves in
        // by 50 to centre it.
        if (size.x / std::max(size.y, 1e-3f) > aspect)
            fit.x = size.y * aspect;
        else
            fit.y = size.x / aspect;
        lo += (size - fit) * 0.5f;
        hi = lo + fit;
    }
    if (info->border <= 0) {
        quad(n, lo, hi, info->uvMin, info->uvMax, color, params, kind);
        return;
    }
    // Nine slices: corners keep their size, edges and middle stretch.
    const glm::vec2 size = hi - lo;
    // Limited to half the shorter side so opposite corners never overlap: a border of 20 in a box
    // 30 high becomes 15, and the middle row is left with no height.
    const float b = std::min(info->border * img.sliceScale, 0.5f * std::min(size.x, size.y));
    // Taken from the unscaled border, so sliceScale changes the size of the corners on screen but
    // not the part of the sprite they show.
    const glm::vec2 uvB =
        info->border / glm::vec2(atlas.texture()->width(), atlas.texture()->height());
    const float xs[4] = {lo.x, lo.x + b, hi.x - b, hi.x};
    const float ys[4] = {lo.y, lo.y + b, hi.y - b, hi.y};
    const float us[4] = {info->uvMin.x, info->uvMin.x + uvB.x, info->uvMax.x - uvB.x,
                         info->uvMax.x};
    const float vs[4] = {info->uvMin.y, info->uvMin.y + uvB.y, info->uvMax.y - uvB.y,
                         info->uvMax.y};
    // Slices without area are skipped, as is the centre of a hollow sprite.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && !(info->hollow && i == 1 && j == 1))
                quad(n, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                     {us[i + 1], vs[j + 1]}, color, params, kind);
}

// Draws the focus ring by passing image() a copy of the node grown by 10 on each side. The ring
// image belongs to no object; image() asks for the object only when a sprite is unknown, and the
// early return rules that out.
void UiRenderer::frame(const UiNode& n, const SpriteAtlas& atlas) {
    const SpriteInfo* info = atlas.find("frame");
    if (!info) return;
    UiNode grown = n;
    grown.min -= glm::vec2(10.0f);
    grown.max += glm::vec2(10.0f);
    Image ring;
    ring.sprite = "frame";
    ring.color = kFocusColor;
    image(grown, ring, atlas);
}

// The returned reference lasts until a later call empties the cache, so callers should take a new
// one after each call, as text() does. The separator keeps the text and the numbers in the key
// from running together.
const TextBlock& UiRenderer::layout(const Font& font, const Text& t, float size, float width) {
    std::string key = t.text;
    key += '\x1f' + std::to_string(size) + '\x1f' + std::to_string(width) + '\x1f' +
           std::to_string(int(t.align));
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    if (layouts_.size() > 2048) layouts_.clear();
    return layouts_.emplace(key, font.layout(t.text, size, width, t.align)).first->second;
}

void UiRenderer::text(const UiNode& n, const Text& t, const Font& font) {
    if (t.text.empty() || !font.loaded() || t.fontSize <= 0) return;
    const glm::vec2 box = n.max - n.min;
    const float width = t.wrap ? box.x : 0.0f;
    float size = t.fontSize;
    const TextBlock* block = &layout(font, t, size, width);
    // Shrinks by a tenth at a time, 20 to 18 to 16.2, until the block fits within half a pixel or
    // reaches 8. Width counts only for unwrapped text.
    while (t.shrinkToFit && size > 8.0f &&
           (block->size.y > box.y + 0.5f || (!t.wrap && block->size.x > box.x + 0.5f))) {
        size = std::max(8.0f, size * 0.9f);
        block = &layout(font, t, size, width);
    }
    glm::vec2 origin = n.min;
    if (!t.wrap) {
        if (t.align == TextAlign::Center) origin.x += (box.x - block->size.x) * 0.5f;
        if (t.align == TextAlign::Right) origin.x = n.max.x - block->size.x;
    }
    if (t.vAlign == TextVAlign::Middle) origin.y += (box.y - block->size.y) * 0.5f;
    if (t.vAlign == TextVAlign::Bottom) origin.y = n.max.y - block->size.y;
    const glm::vec4 tint = n.tint;
    // Converts canvas pixels to distance-field units. With a baked size of 48, a font size of 24
    // and 0.05 per baked pixel this is 2 * 0.05 = 0.1, so an outline of 2 moves the edge from 0.5
    // to 0.3.
    const float perCanvasPixel = font.bakedSize() / size * font.distancePerPixel();
    auto pass = [&](glm::vec2 offset, const glm::vec4& color, float edge) {
        for (const PlacedGlyph& g : block->glyphs)
            quad(n, origin + offset + g.min, origin + offset + g.max, g.uvMin, g.uvMax,
                 color * tint, glm::vec4(1, 1, 0, edge), 1);
    };
    // Keeps a wide outline one baked pixel inside the glyph's padding, where the field ends.
    const float minEdge = 0.5f - (Font::kPadding - 1.0f) * font.distancePerPixel();
    // Shadow, outline and face are drawn in that order, each over the last; the shadow is widened
    // to match the outline.
    if (t.shadowOffset != glm::vec2(0.0f)) {
        const float edge =
            t.outlineWidth > 0 ? std::max(minEdge, 0.5f - t.outlineWidth * perCanvasPixel) : 0.5f;
        pass(t.shadowOffset, t.shadowColor, edge);
    }
    if (t.outlineWidth > 0)
        pass({0, 0}, t.outlineColor, std::max(minEdge, 0.5f - t.outlineWidth * perCanvasPixel));
    pass({0, 0}, t.color, 0.5f);
}

void UiRenderer::draw(const std::vector<UiNode>& nodes, glm::ivec2 size, const SpriteAtlas& atlas,
                      const Font& font) {
    quads_ = 0;
    vertices_.clear();
    runs_.clear();
    // The counts are already reset, so quadCount() reads 0 here.
    if (!ok_) return;
    for (const UiNode& n : nodes) {
        for (const auto& c : n.object->components()) {
            if (!c->activeAndEnabled()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get())) image(n, *img, atlas);
            if (const auto* txt = dynamic_cast<const Text*>(c.get())) text(n, *txt, font);
        }
        if (isFocused(*n.object)) frame(n, atlas);
    }
    if (vertices_.empty()) return;

    // The indices depend only on the quad count, so the buffer is rebuilt just when it is too
    // small, and at least doubles. Quad 1 gets 4, 5, 6, 4, 6, 7.
    if (size_t(quads_) > indexQuads_) {
        indexQuads_ = std::max<size_t>(size_t(quads_), indexQuads_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                idx.push_back(q * 4 + k);
        glBindVertexArray(vao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for the source so an opaque target stays opaque: 0.5 + 1 * 0.5 = 1, where
    // GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Each kind reads just one of the samplers; setting the other is harmless, as GL ignores
    // location -1.
    for (ShaderProgram& p : programs_) {
        p.use();
        glUniform2f(p.uniform("uScreen"), float(size.x), float(size.y));
        glUniform1i(p.uniform("uSprites"), 0);
        glUniform1i(p.uniform("uFont"), 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_->texture(atlas.texture()));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, cache_->texture(font.atlas()));
    glActiveTexture(GL_TEXTURE0);
    for (const Run& r : runs_) {
        programs_[r.kind].use();
        // The offset is in bytes: a run starting at quad 3 begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(r.first) * 6 * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    // Depth test and culling stay off, so whatever draws next has to set them itself.
    glDisable(GL_BLEND);
}

}  // namespace platform
