// An on-screen pedal or steering button (gas, brake, left, right): pressing
// and releasing it sets the matching input of the engine's DrivingControls.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class PedalControl : public Component {
public:
    enum class Kind { Gas, Brake, Left, Right };
    explicit PedalControl(Kind k = Kind::Gas) : kind(k) {}
    std::string_view className() const override { return "PedalControl"; }

    Kind kind;

    void press();
    void release();
    bool pressed() const;

    void onDisable() override { release(); }
};

}  // namespace platform
