// The platform's busy indicator made visible: while the device reports busy,
// a spinner turns in the lower right corner over whatever scene shows (its
// object is kept across scene loads) and turns on real time, so it keeps
// moving while the game is paused. Hidden again once the game stops it.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class GameObject;

class BusyIndicator : public EngineSystem {
public:
    static constexpr const char* kObjectName = "BusyIndicator";
    // Turns per second.
    static constexpr double kTurnsPerSecond = 1.2;

    explicit BusyIndicator(Engine& engine) : engine_(&engine) {}

    void lateFrame() override;
    // The spinner object, null until the indicator first starts.
    GameObject* spinner() const { return spinner_.get(); }

private:
    GameObject& build();

    Engine* engine_;
    Ref<GameObject> root_;
    Ref<GameObject> spinner_;
    double angle_ = 0;  // radians
};

}  // namespace platform
