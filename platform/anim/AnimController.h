// Animation controller: a store of named boolean and integer parameters that
// content-defined clip players react to (a barrier lowering on "down", a
// camera moving between views by "no"). Disabling it freezes its clips.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace platform {

class AnimController : public Component {
public:
    std::string_view className() const override { return "AnimController"; }

    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;
    void setInt(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInt(std::string_view name) const;

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace platform
