/*
 * Ties the engine to a real window. Once the window opens, the renderer, sound and input are built
 * around it, and a single loop drains SDL events, steps the engine, draws and swaps until a quit
 * or the time limit ends it. Screen size flows both ways: a resized window updates the device, and
 * a resolution the game asks for changes the window, with a flag stopping one from triggering the
 * other. Drawing also sets how pointers map to the picture, so events are read with the mapping of
 * the frame last drawn.
 */
#include "platform/window/WindowLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/FrameFit.h"
#include "platform/ui/UiInput.h"
#include "platform/window/AudioDevice.h"
#include "platform/window/GlWindow.h"
#include "platform/window/OffscreenRenderer.h"
#include "platform/window/Renderer.h"
#include "platform/window/SdlInput.h"

namespace platform {
namespace {

constexpr double kMinFrameSeconds = 1.0 / 144.0;

// The time stamp is only exact to the second, so names already taken get a counter: the second
// picture in one second ends in -2.png, the third in -3.png, and no earlier picture is
// overwritten.
std::string screenshotName(const std::string& dir) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = (std::filesystem::path(dir) / (std::string("parkline-") + stamp)).string();
    std::string path = base + ".png";
    for (int i = 2; std::filesystem::exists(path); ++i)
        path = base + "-" + std::to_string(i) + ".png";
    return path;
}

// Keeps the time scale the game had when the window lost the focus, and
// gives it back on return unless the game changed it meanwhile.
struct FocusPause {
    Engine& engine;
    bool enabled;
    // True from lose() to gain(); the loop reads it to decide whether sound and the pause notices
    // follow the focus.
    bool paused = false;
    double saved = 1.0;
    void lose() {
        // A second loss must not get past here, or saved would be overwritten with the 0 set by
        // the first.
        if (!enabled || paused) return;
        paused = true;
        saved = engine.clock().timeScale();
        engine.clock().setTimeScale(0);
        Log::info("Paused: the window lost the focus");
    }
    void gain() {
        if (!paused) return;
        paused = false;
        // With 0.5 saved, a scale still at 0 goes back to 0.5, while a 1 set during the pause
        // stays 1.
        if (engine.clock().timeScale() == 0) engine.clock().setTimeScale(saved);
        Log::info("Resumed");
    }
};

// Draws at the game's render resolution: straight into the window when it
// is the window's size, else into `frame`, scaled to fit with black bars.
// Pointers follow the same mapping.
void drawFrame(Renderer& renderer, RenderTarget& frame, const Device& device, glm::ivec2 window,
               SdlInput& input) {
    const ScreenMode r = device.renderResolution();
    const glm::ivec2 game{r.width, r.height};
    // The size test comes first, so no extra target is made for a game at window size. If the
    // target can't be made, the frame is drawn at the window's size instead.
    if (game == window || !frame.ensure(game, 1)) {
        input.setFrameView(glm::vec2(0.0f), glm::vec2(1.0f), float(window.y));
        renderer.render(window, 0);
        return;
    }
    const FrameFit fit = FrameFit::fit(game, window);
    input.setFrameView(glm::vec2(fit.origin), fit.scale(), float(game.y));
    renderer.render(game, frame.framebuffer());
    // The scene went into the frame's own framebuffer, so the window's must be bound before
    // clearing, or the clear would wipe the picture just drawn. Clearing the whole window is what
    // makes the bars black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame.blitScaledTo(0, fit.origin, fit.shown, window.y);
}

}  // namespace

int WindowLoop::run(Engine& engine, const WindowOptions& options) {
    GlWindow::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    wo.title = options.title;
    std::string error;
    auto window = GlWindow::open(wo, &error);
    // The engine has not been touched yet, so this exit has nothing to undo.
    if (!window) {
        Log::error("Cannot open the game window: " + error);
        return 1;
    }
    Device& device = engine.device();
    device.graphicsDeviceName = window->rendererName();
    device.graphicsApiName = window->apiName();
    auto renderer = std::make_unique<Renderer>(
        engine, Renderer::Options{{}, window->gles(), window->software()});
    // Systems the caller already added are kept; the mixer must be settled before the audio device
    // takes a reference to it.
    if (!engine.system<UiInput>()) engine.addSystem<UiInput>(engine);
    Input::of(engine);
    AudioMixer* mixer = engine.system<AudioMixer>();
    if (!mixer) mixer = &engine.addSystem<AudioMixer>(engine, AudioMixer::Options{});
    AudioDevice audio(*mixer);
    SdlInput input(engine);

    // The screen the game sees follows the window; the game may ask for
    // another resolution or full screen through the device.
    bool applying = false;
    auto syncScreen = [&] {
        const glm::ivec2 px = window->drawableSize();
        const glm::ivec2 pt = window->windowSize();
        input.setDrawableSize(glm::vec2(px));
        // Drawable pixels per window unit: 2560 pixels across a 1280 wide window give 2. A width
        // of zero falls back to 1 instead of dividing by it.
        input.setPixelScale(pt.x > 0 ? glm::vec2(px) / glm::vec2(pt) : glm::vec2(1.0f));
        // If this call fires the resolution hook, the flag makes the hook return, so a size that
        // came from the window is not sent back to it.
        applying = true;
        device.setResolution(px.x, px.y, window->fullscreen());
        applying = false;
    };
    auto previousHook = device.onResolutionChange;
    // Replaces the earlier hook for the length of the run. After changing the window it syncs
    // again, because the window may end up at another size than the one asked for.
    device.onResolutionChange = [&](const ScreenMode& m) {
        if (applying) return;
        window->setFullscreen(m.fullScreen);
        if (!m.fullScreen) window->setSize(m.width, m.height);
        syncScreen();
    };
    syncScreen();

    // Declared after the window, so it is destroyed before it.
    RenderTarget frame;  // the game's frame when drawn at another size than the window
    FocusPause focus{engine, options.pauseWhenUnfocused};
    bool focused = true;
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    bool running = true;
    bool screenshot = false;
    while (running && !engine.quitRequested() && !device.quitRequested()) {
        SDL_Event e;
        // The queue is emptied before the step, so the frame acts on what has arrived so far. A
        // quit still lets this frame run to its end.
        while (SDL_PollEvent(&e)) {
            switch (input.handle(e)) {
                case SdlInput::Action::Quit:
                    engine.requestQuit();
                    running = false;
                    break;
                case SdlInput::Action::FocusLost:
                    if (!focused) break;
                    focused = false;
                    // Keys let go while another window has the focus would not be reported here
                    // and would stay held in the game.
                    input.releaseAll();
                    engine.notify(Engine::Notice::FocusLost);
                    focus.lose();
                    // False when pausing is switched off: the focus notice has gone out, but time
                    // and sound go on.
                    if (focus.paused) {
                        audio.setPaused(true);
                        engine.notify(Engine::Notice::Paused);
                    }
                    break;
                case SdlInput::Action::FocusGained:
                    if (focused) break;
                    focused = true;
                    engine.notify(Engine::Notice::FocusRegained);
                    if (!focus.paused) break;
                    // Components may set their own time scale before ours returns.
                    engine.notify(Engine::Notice::Resumed);
                    focus.gain();
                    audio.setPaused(false);
                    break;
                case SdlInput::Action::Resized:
                    syncScreen();
                    break;
                case SdlInput::Action::Screenshot:
                    screenshot = true;
                    break;
                case SdlInput::Action::ToggleFullscreen:
                    window->setFullscreen(!window->fullscreen());
                    syncScreen();
                    break;
                case SdlInput::Action::None:
                    break;
            }
        }
        const auto now = clock::now();
        // Runs from one step to the next, so it includes drawing, swapping and any delay; the
        // first value is close to zero.
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.step(dt);
        // Read after the step, since the game may have resized the window during it.
        const glm::ivec2 size = window->drawableSize();
        drawFrame(*renderer, frame, device, size, input);
        // Must come before the swap, after which the back buffer's content is undefined. Several
        // presses within one frame give one picture.
        if (screenshot) {
            screenshot = false;
            if (options.screenshotDir.empty())
                Log::info("Screenshots are off (no folder for them)");
            else
                OffscreenRenderer::writePng(screenshotName(options.screenshotDir),
                                            renderer->readPixels(size, 0), size);
        }
        window->swap();
        // Without vsync, hold the frame rate to what a screen shows.
        if (SDL_GL_GetSwapInterval() == 0) {
            const double spent = std::chrono::duration<double>(clock::now() - now).count();
            // The cast drops the fraction: after 2 ms of work, 4.94 ms remain and 4 ms are asked
            // for.
            if (spent < kMinFrameSeconds) SDL_Delay(Uint32((kMinFrameSeconds - spent) * 1000.0));
        }
        // Tested at the end of the loop, so even a tiny limit gets one frame.
        if (options.seconds > 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= options.seconds)
            running = false;
    }
    input.releaseAll();
    // The hook refers to locals of this function and must be gone before they are.
    device.onResolutionChange = previousHook;
    // GL objects go while the context still exists.
    renderer.reset();
    return 0;
}

}  // namespace platform
