// The touch and mouse area over the lot, under the buttons: reports where a
// pointer went down and how far it was dragged when it let go.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace parkline {

class JamTouchPad : public platform::Component, public platform::PointerTarget {
public:
    std::string_view className() const override { return "JamTouchPad"; }

    // Screen pixels: where it went down, and the drag up to the release.
    std::function<void(glm::vec2 from, glm::vec2 drag)> onRelease;

    bool acceptsPointer() const override { return activeAndEnabled(); }
    void pointerDown(const platform::PointerHit& hit) override { from_ = hit.screen; }
    void pointerUp(const platform::PointerHit& hit) override {
        if (onRelease) onRelease(from_, hit.screen - from_);
    }

private:
    glm::vec2 from_{0.0f};
};

}  // namespace parkline
