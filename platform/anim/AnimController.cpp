/*
 * Looks up named parameters without building a string; a name that was not set reads false or 0.
 */
#include "platform/anim/AnimController.h"

namespace platform {

bool AnimController::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int AnimController::getInt(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

}  // namespace platform
