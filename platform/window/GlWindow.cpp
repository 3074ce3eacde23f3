/*
 * Opens an SDL window together with a GL context and reports what it got. open() starts SDL video,
 * then tries each entry of kRequests with a new window until createContext() succeeds, and sets
 * vsync last. The object is held by a unique_ptr from the start, so a failing return runs the
 * destructor, which undoes just the steps that were done. The size, swap and full screen methods
 * need an object that open() returned.
 */
#include "platform/window/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

struct ContextRequest {
    int profile, major, minor;
    bool gles;
};
// Tried from top to bottom: desktop GL first, GL ES when that gives no window or context.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
};

// glGetString() returns null on an error, and a std::string must not be built from null.
std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "unknown";
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Options& o, std::string* error) {
    std::unique_ptr<GlWindow> w(new GlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    w->ownsVideo_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->videoDriver_ = driver ? driver : "none";
    Log::info("Video driver: " + w->videoDriver_);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A hidden window does not go full screen, even when both options are set.
    if (o.fullscreen && !o.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->fullscreen_ = o.fullscreen && !o.hidden;
    for (const ContextRequest& r : kRequests) {
        // SDL reads these attributes when it creates the window, so they are set before it, and
        // the reset drops those of the previous attempt.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        w->window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, o.width), std::max(1, o.height), flags);
        if (!w->window_) continue;
        w->gles_ = r.gles;
        if (w->createContext(error)) break;
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_) {
        // Keeps the message createContext() left, if there is one. That message also stays when a
        // later request succeeds, so callers judge by the returned pointer.
        if (error && error->empty()) *error = std::string("no GL window: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this waits until one exists.
    w->setVsync(o.vsync);
    return w;
}

bool GlWindow::createContext(std::string* error) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        if (error) *error = std::string("GL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    renderer_ = glString(GL_RENDERER);
    api_ = (gles_ ? "OpenGL ES " : "OpenGL ") + glString(GL_VERSION);
    Log::info("GL renderer: " + renderer_ + ", " + api_);
    return true;
}

void GlWindow::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Adaptive first, then plain vsync; neither is required.
    if (SDL_GL_SetSwapInterval(-1) == 0) return;
    if (SDL_GL_SetSwapInterval(1) == 0) return;
    Log::info(std::string("Vsync unavailable (") + SDL_GetError() + "); running without it");
    SDL_GL_SetSwapInterval(0);
}

// The context goes before its window and the video subsystem last; ownsVideo_ stays false when its
// start failed, so it is not stopped then.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

bool GlWindow::software() const {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer_.find(name) != std::string::npos) return true;
    return false;
}

void GlWindow::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    // fullscreen_ follows only a successful change, so after a failure the same request is tried
    // again instead of returning early.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        Log::warning(std::string("Could not change full screen: ") + SDL_GetError());
}

void GlWindow::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace platform
