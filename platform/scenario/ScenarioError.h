// A scenario script that cannot be run (unknown step, object, handler or key,
// bad value): the runner stops and exits 2 with this message.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class ScenarioError : public std::runtime_error {
public:
    explicit ScenarioError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
