// Renders an engine's frames without showing anything: a hidden window holds
// the GL context and frames go to an offscreen framebuffer of any size. Used
// for screenshots of any scene, the renderer's tests and benchmarks. Works
// with SDL_VIDEODRIVER=offscreen (no display at all).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/GlWindow.h"
#include "platform/window/RenderTarget.h"
#include "platform/window/Renderer.h"

namespace platform {

class Engine;

class OffscreenRenderer {
public:
    // Null with `error` set when no GL context can be made here. With
    // `fullLook` the top quality levels keep their shadow maps and smoothing
    // even on a software rasteriser (pictures, where speed does not matter).
    static std::unique_ptr<OffscreenRenderer> open(Engine& engine, glm::ivec2 size,
                                                   std::string* error, bool fullLook = false);
    ~OffscreenRenderer();

    Renderer& renderer() { return *renderer_; }
    glm::ivec2 size() const { return size_; }
    unsigned framebuffer() const;
    bool gles() const { return window_->gles(); }
    // Draws the engine's current state.
    void render();
    // Draws and reads it back: RGBA, top row first.
    std::vector<uint8_t> capture();
    // Waits for the GPU to finish (timing).
    void finish();

    // Writes RGBA pixels (top row first) as a PNG, creating missing folders.
    // False, logged, when the file cannot be written.
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba,
                         glm::ivec2 size);

private:
    OffscreenRenderer() = default;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    glm::ivec2 size_{0};
};

// Renders the engine's current frame at width x height into a PNG file, at
// the engine's graphics quality with its full look. The UI is laid out for
// that size; game code that reads the device's screen should have it set to
// the same size before the engine steps.
bool renderToPng(Engine& engine, const std::string& path, int width, int height);

}  // namespace platform
