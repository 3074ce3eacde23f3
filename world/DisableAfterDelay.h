// Hides its object a fixed time after each time it is shown; hiding it early
// and showing it again starts the wait over.
#pragma once

#include "platform/core/Component.h"

namespace parkline {

class DisableAfterDelay : public platform::Component {
public:
    std::string_view className() const override { return "DisableAfterDelay"; }

    // Seconds of game time before hiding.
    float timer = 1;

    void onEnable() override;

private:
    platform::Routine hideLater();
};

}  // namespace parkline
