/*
 * Measures a stage by draining the GPU with glFinish() at both ends, so the clock covers just that
 * stage's work, while a samples query counts its fragments. start() closes the stage still
 * running, and costs add up until clear().
 */
#include "platform/window/StageProbe.h"

#include <epoxy/gl.h>

namespace platform {

StageProbe::~StageProbe() {
    if (query_) glDeleteQueries(1, &query_);
}

void StageProbe::start(FrameStage stage) {
    if (!on_) return;
    stop();
    // Created on first use, when a GL context must be current.
    if (!query_) glGenQueries(1, &query_);
    glFinish();
    stage_ = stage;
    running_ = true;
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    started_ = std::chrono::steady_clock::now();
}

void StageProbe::stop() {
    if (!on_ || !running_) return;
    glEndQuery(GL_SAMPLES_PASSED);
    glFinish();
    StageCost& c = costs_[size_t(stage_)];
    c.milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
            .count();
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);
    c.fragments += long(samples);
    running_ = false;
}

const char* stageName(FrameStage stage) {
    static constexpr const char* kNames[] = {"prepare",      "shadows",     "clear",
                                             "opaque",       "sky",         "sprites",
                                             "groundshadow", "transparent", "ui"};
    // Catches a missing name, but not names out of enum order.
    static_assert(std::size(kNames) == size_t(FrameStage::Count));
    return kNames[size_t(stage)];
}

}  // namespace platform
