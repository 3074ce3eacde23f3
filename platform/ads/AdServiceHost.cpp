/*
 * Keeps the advertising service in a host system of the engine, where it can be looked up, or
 * replaced by a later install.
 */
#include "platform/ads/AdServiceHost.h"

#include "platform/core/Engine.h"

namespace platform {

AdService* AdServiceHost::of(const Engine& engine) {
    auto* host = engine.system<AdServiceHost>();
    return host ? host->service_.get() : nullptr;
}

AdService& AdServiceHost::install(Engine& engine, std::unique_ptr<AdService> service) {
    // Taken before the pointer is moved away; the service object itself stays in place.
    AdService& s = *service;
    if (auto* host = engine.system<AdServiceHost>())
        host->service_ = std::move(service);
    else
        engine.addSystem<AdServiceHost>(std::move(service));
    return s;
}

}  // namespace platform
