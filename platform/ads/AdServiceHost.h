// Holds the engine's advertising service (at most one) and runs its frame
// step at the end of every frame, after the components' late updates. A run
// without advertising has no host: of() reads null.
#pragma once

#include <memory>

#include "platform/ads/AdService.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

class AdServiceHost : public EngineSystem {
public:
    explicit AdServiceHost(std::unique_ptr<AdService> service) : service_(std::move(service)) {}

    // The installed service, or nullptr.
    static AdService* of(const Engine& engine);
    // Installs `service` (replacing one installed before) and returns it.
    static AdService& install(Engine& engine, std::unique_ptr<AdService> service);
    // The installed service as its own type, or nullptr.
    template <class T>
    static T* as(const Engine& engine) {
        return dynamic_cast<T*>(of(engine));
    }

    void lateFrame() override {
        if (service_) service_->deliver();
    }

private:
    std::unique_ptr<AdService> service_;
};

}  // namespace platform
