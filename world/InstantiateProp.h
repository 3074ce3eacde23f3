// Placeholder in an older-style layout: when its object is created it spawns
// a copy of its prop's template as a child, at the template's own pose
// relative to the object. It does nothing afterwards.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "world/gameProps.h"

namespace parkline {

class InstantiateProp : public platform::Component {
public:
    std::string_view className() const override { return "InstantiateProp"; }

    // The catalogue entry (a copy; empty when not set).
    std::optional<gameProps> prop;

    void awake() override;

private:
    bool spawned_ = false;
};

}  // namespace parkline
