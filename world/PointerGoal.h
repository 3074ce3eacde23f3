// A level's goal for the on-screen target pointer: while shown it is what the
// scene's pointer (the object "TargetPointer") turns toward, and the pointer
// is shown; when it goes, the pointer hides again.
#pragma once

#include "platform/core/Component.h"

namespace parkline {

class PointerGoal : public platform::Component {
public:
    std::string_view className() const override { return "PointerGoal"; }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace parkline
