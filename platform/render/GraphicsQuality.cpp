/*
 * Looks the setting up among the engine's systems, adding it when absent.
 */
#include "platform/render/GraphicsQuality.h"

#include "platform/core/Engine.h"

namespace platform {

GraphicsQuality& GraphicsQuality::of(Engine& engine) {
    if (auto* q = engine.system<GraphicsQuality>()) return *q;
    return engine.addSystem<GraphicsQuality>();
}

}  // namespace platform
