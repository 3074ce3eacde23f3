/*
 * Draws a frame in two layers, the 3D scene and then the user interface over it, with one GpuCache
 * serving both. render() settles the quality level, sends the scene through a multisampled target
 * when one can be had, resolves that into the caller's framebuffer and draws the UI there. It also
 * sweeps the cache as frames go by and gathers the statistics at the end.
 */
#include "platform/window/Renderer.h"

#include <epoxy/gl.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/GpuCache.h"
#include "platform/window/UiRenderer.h"

namespace platform {

Renderer::Renderer(Engine& engine, Options options)
    : engine_(&engine),
      cache_(std::make_unique<GpuCache>()),
      sprites_(SpriteAtlas::standard()),
      font_(std::make_unique<Font>()) {
    font_->load(options.fontPath.empty() ? Font::bundledPath() : options.fontPath);
    software_ = options.software;
    // The scene renderer keeps pointers to the cache and the probe; both are declared before it,
    // so they are destroyed after it.
    scene_ = std::make_unique<SceneRenderer>(options.gles, *cache_, probe_);
    ui_ = std::make_unique<UiRenderer>(options.gles, *cache_);
}

// Defined here because deleting the forward-declared cache, atlas, font and UI types needs their
// full definitions.
Renderer::~Renderer() = default;

bool Renderer::ok() const {
    return scene_->ok() && ui_->ok();
}

void Renderer::setQuality(std::optional<int> level) {
    if (level) level = std::clamp(*level, RenderQuality::kLowest, RenderQuality::kHighest);
    quality_ = level;
}

int Renderer::quality() const {
    // A forced level wins over the engine's setting; 3 serves when the engine has no
    // GraphicsQuality system.
    if (quality_) return *quality_;
    if (const auto* q = engine_->system<GraphicsQuality>()) return q->level();
    return 3;
}

void Renderer::render(glm::ivec2 size, unsigned framebuffer) {
    const auto start = std::chrono::steady_clock::now();
    if (size.x <= 0 || size.y <= 0) return;
    const int level = quality();
    const RenderQuality q = RenderQuality::level(level, software_);
    // Multisampled scene when the quality asks for it, resolved before the UI.
    const bool smooth = q.samples > 1 && smooth_.ensure(size, q.samples);
    const GLuint target = smooth ? smooth_.framebuffer() : framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.x, size.y);
    // The scene clears what its views cover, or all of it when it has none.
    const auto ui = UiLayout::build(*engine_, glm::vec2(size));
    scene_->draw(*engine_, size, level, q, *sprites_, ui);
    if (smooth) smooth_.blitTo(framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    probe_.start(FrameStage::Ui);
    ui_->draw(ui, size, *sprites_, *font_);
    probe_.stop();
    if (++frames_ % 300 == 0) cache_->sweep();
    stats_.scene = scene_->stats();
    stats_.uiQuads = ui_->quadCount();
    // Time spent on this thread issuing the frame; work that GL has only queued is not in it.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<uint8_t> Renderer::readPixels(glm::ivec2 size, unsigned framebuffer) const {
    std::vector<uint8_t> rows(size_t(size.x) * size_t(size.y) * 4);
    if (rows.empty()) return rows;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    const size_t stride = size_t(size.x) * 4;
    std::vector<uint8_t> out(rows.size());
    // With 3 rows, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&rows[size_t(size.y - 1 - y) * stride], stride, &out[size_t(y) * stride]);
    return out;
}

void Renderer::sceneLoaded() {
    cache_->sweep();
}

}  // namespace platform
