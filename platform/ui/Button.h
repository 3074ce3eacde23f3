// A pressable user-interface button. A click runs its handlers in the order
// they were added, only while the button is interactable and active.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Button : public Component {
public:
    std::string_view className() const override { return "Button"; }

    bool interactable = true;
    // Held down right now (touch or mouse still on it).
    bool pressed = false;

    void onClick(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
    void clearHandlers() { handlers_.clear(); }
    // A completed tap. Returns whether the handlers ran.
    bool click();

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace platform
