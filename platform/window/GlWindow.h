// An SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 as a fallback),
// also under the offscreen video driver. Logs the video driver and the GL
// renderer; a failed vsync request is logged, never fatal.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GlWindow {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        // No window on the screen (screenshots, tests).
        bool hidden = false;
        std::string title = "Parkline";
    };

    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<GlWindow> open(const Options& options, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // Pixels of the drawable area (differs from the window size on HiDPI).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void swap();
    void setFullscreen(bool on);
    void setSize(int width, int height);
    bool fullscreen() const { return fullscreen_; }

    bool gles() const { return gles_; }
    const std::string& videoDriver() const { return videoDriver_; }
    const std::string& rendererName() const { return renderer_; }
    const std::string& apiName() const { return api_; }
    // The context draws on the processor (llvmpipe, softpipe, SwiftShader).
    bool software() const;

private:
    GlWindow() = default;
    bool createContext(std::string* error);
    void setVsync(bool on);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    std::string videoDriver_, renderer_, api_;
};

}  // namespace platform
