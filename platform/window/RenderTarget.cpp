/*
 * Owns a framebuffer with one colour and one depth-stencil renderbuffer and copies its colour
 * elsewhere. ensure() must have succeeded before either blit; it frees the old objects and makes
 * new ones only when the size or the sample count differs. After a failure everything is released
 * and the size is zero, so the next ensure() starts afresh. Both blits leave the destination
 * framebuffer bound.
 */
#include "platform/window/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names let this run twice, as after a failed ensure() and then in the destructor.
    fbo_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

bool RenderTarget::ensure(glm::ivec2 size, int samples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The clamped count is what gets compared and stored: asking for 16 where the driver allows 8
    // gives 8, and asking again for 16 finds 8 and returns early.
    samples = std::clamp(samples, 1, std::max(1, int(maxSamples)));
    if (fbo_ && size == size_ && samples == samples_) return true;
    release();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Zero samples makes the multisample call allocate plain storage.
    const GLsizei s = samples > 1 ? samples : 0;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Offscreen framebuffer " + std::to_string(size.x) + "x" +
                   std::to_string(size.y) + " refused by the driver");
        release();
        return false;
    }
    size_ = size;
    samples_ = samples;
    return true;
}

void RenderTarget::blitTo(unsigned framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void RenderTarget::blitScaledTo(unsigned framebuffer, glm::ivec2 origin, glm::ivec2 size,
                                int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // GL counts rows from the bottom.
    const int bottom = height - origin.y - size.y;
    // With height 720, origin.y 20 and size.y 600, bottom is 100. Scaling needs a target with one
    // sample, as GL refuses to resolve and scale in the same blit.
    glBlitFramebuffer(0, 0, size_.x, size_.y, origin.x, bottom, origin.x + size.x, bottom + size.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace platform
