#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace platform {

bool Button::click() {
    if (!interactable || !activeAndEnabled()) return false;
    // Copy: a handler may rebind or destroy the button.
    auto handlers = handlers_;
    for (auto& h : handlers)
        h();
    return true;
}

}  // namespace platform
