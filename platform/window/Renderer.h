// The renderer: draws the engine's scene (3D views) and user interface with
// OpenGL. The window loop or the offscreen renderer owns it beside the GL
// context it needs (create it with the context current, destroy it before)
// and calls render() once per frame; headless engines have none. It draws at
// the engine's GraphicsQuality level unless a level is forced here.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/window/RenderTarget.h"
#include "platform/window/SceneRenderer.h"

namespace platform {

class Engine;
class Font;
class GpuCache;
class SpriteAtlas;
class UiRenderer;

struct RenderStats {
    SceneStats scene;
    int uiQuads = 0;
    double cpuMilliseconds = 0;
};

class Renderer : public EngineSystem {
public:
    struct Options {
        // The font file; empty uses the bundled font among the game's assets.
        std::string fontPath;
        bool gles = false;
        // Drawing on the processor (llvmpipe and the like): the top quality
        // levels leave out what only pays on a graphics card.
        bool software = false;
    };
    Renderer(Engine& engine, Options options);
    ~Renderer() override;

    // False when the shaders could not be built (logged); render() then
    // clears to a plain colour.
    bool ok() const;

    // Forces a graphics quality level 0..5 (clamped) over the engine's
    // setting (tests, benchmarks, screenshots); nullopt follows it again.
    void setQuality(std::optional<int> level);
    // The level the next frame draws at.
    int quality() const;

    // Draws a frame into `framebuffer` (0 = the window) of `size` pixels.
    void render(glm::ivec2 size, unsigned framebuffer = 0);
    // The framebuffer's pixels, RGBA, top row first.
    std::vector<uint8_t> readPixels(glm::ivec2 size, unsigned framebuffer = 0) const;
    const RenderStats& stats() const { return stats_; }
    const SceneRenderer& scene() const { return *scene_; }
    // Per-stage times and fragment counts (benchmarks; slows frames down).
    StageProbe& probe() { return probe_; }

    SpriteAtlas& sprites() { return *sprites_; }
    const Font& font() const { return *font_; }

    void sceneLoaded() override;

private:
    Engine* engine_;
    std::unique_ptr<GpuCache> cache_;
    StageProbe probe_;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    RenderTarget smooth_;
    std::optional<int> quality_;
    bool software_ = false;
    RenderStats stats_;
    uint64_t frames_ = 0;
};

}  // namespace platform
