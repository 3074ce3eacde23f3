/*
 * Renders an engine's frames into a RenderTarget behind a hidden window and saves them as PNG.
 * open() builds the window first, as the Renderer and the target need its GL context, and returns
 * null at the first step that fails. render() draws into the target, capture() draws and reads the
 * same target back, and renderToPng() runs the whole chain for one picture.
 */
#include "platform/window/OffscreenRenderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace platform {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::open(Engine& engine, glm::ivec2 size,
                                                           std::string* error, bool fullLook) {
    if (size.x <= 0 || size.y <= 0 || size.x > 8192 || size.y > 8192) {
        if (error)
            *error = "bad picture size " + std::to_string(size.x) + "x" + std::to_string(size.y);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    GlWindow::Options o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.vsync = false;
    r->window_ = GlWindow::open(o, error);
    if (!r->window_) return nullptr;
    // The last option is true only on a software rasteriser without fullLook; with fullLook it is
    // false on every driver.
    r->renderer_ = std::make_unique<Renderer>(
        engine, Renderer::Options{{}, r->window_->gles(), r->window_->software() && !fullLook});
    r->target_ = std::make_unique<RenderTarget>();
    // One sample, since GL does not read pixels straight from a multisampled framebuffer.
    if (!r->target_->ensure(size, 1)) {
        if (error) *error = "offscreen framebuffer refused";
        return nullptr;
    }
    r->size_ = size;
    // Written once no further step can fail, so a refused open() does not set these names.
    engine.device().graphicsDeviceName = r->window_->rendererName();
    engine.device().graphicsApiName = r->window_->apiName();
    return r;
}

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go while the context still exists.
    renderer_.reset();
    target_.reset();
    window_.reset();
}

unsigned OffscreenRenderer::framebuffer() const {
    return target_->framebuffer();
}

void OffscreenRenderer::render() {
    renderer_->render(size_, target_->framebuffer());
}

std::vector<uint8_t> OffscreenRenderer::capture() {
    render();
    return renderer_->readPixels(size_, target_->framebuffer());
}

void OffscreenRenderer::finish() {
    glFinish();
}

bool OffscreenRenderer::writePng(const std::string& path, const std::vector<uint8_t>& rgba,
                                 glm::ivec2 size) {
    // Four bytes per pixel: 2x3 needs 24. The empty check is for 0x0, where the sizes agree at 0.
    if (rgba.size() != size_t(size.x) * size_t(size.y) * 4 || rgba.empty()) {
        Log::error("Picture for '" + path + "' has the wrong size");
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // Passing ec keeps a failure here from throwing; if the folder is still missing, the write
    // below fails and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::error("Could not write the picture '" + path + "'");
        return false;
    }
    Log::info("Saved picture " + path);
    return true;
}

bool renderToPng(Engine& engine, const std::string& path, int width, int height) {
    std::string error;
    auto r = OffscreenRenderer::open(engine, {width, height}, &error, true);
    if (!r) {
        Log::error("Cannot render '" + path + "': " + error);
        return false;
    }
    return OffscreenRenderer::writePng(path, r->capture(), r->size());
}

}  // namespace platform
