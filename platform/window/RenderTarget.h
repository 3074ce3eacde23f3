// An offscreen framebuffer (colour and depth renderbuffers), multisampled or
// not: screenshots at any size, and the smoothed scene at high quality.
#pragma once

#include <glm/glm.hpp>

namespace platform {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates it when size or samples changed. False when the driver
    // refuses the framebuffer (logged).
    bool ensure(glm::ivec2 size, int samples);
    unsigned framebuffer() const { return fbo_; }
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }
    // Copies (and resolves) the colour into another framebuffer of the same size.
    void blitTo(unsigned framebuffer) const;
    // Copies the colour, smoothly scaled, into the rectangle at `origin`
    // (pixels from the top-left) of `size` in a framebuffer `height` tall.
    void blitScaledTo(unsigned framebuffer, glm::ivec2 origin, glm::ivec2 size, int height) const;

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = 0;
};

}  // namespace platform
