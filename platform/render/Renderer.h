// The renderer service: draws the engine's scene (3D views) and user
// interface with OpenGL. Create it with a GL context current (GlWindow) and
// call render() once per frame from the loop; headless engines have none.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"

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
    };
    Renderer(Engine& engine, Options options);
    ~Renderer() override;

    // False when the shaders could not be built (logged); render() then
    // clears to a plain colour.
    bool ok() const;

    // Graphics quality level 0..5 (clamped): shadows, smoothing, details.
    void setQuality(int level);
    int quality() const { return quality_; }

    // Draws a frame into `framebuffer` (0 = the window) of `size` pixels.
    void render(glm::ivec2 size, unsigned framebuffer = 0);
    // The framebuffer's pixels, RGBA, top row first.
    std::vector<uint8_t> readPixels(glm::ivec2 size, unsigned framebuffer = 0) const;
    const RenderStats& stats() const { return stats_; }

    SpriteAtlas& sprites() { return *sprites_; }
    const Font& font() const { return *font_; }

    void sceneLoaded() override;

    // The bundled font among the game's assets.
    static std::string defaultFontPath();

  private:
    Engine* engine_;
    std::unique_ptr<GpuCache> cache_;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    RenderTarget smooth_;
    int quality_ = 3;
    RenderStats stats_;
    uint64_t frames_ = 0;
};

}  // namespace platform
