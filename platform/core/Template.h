// An object template: a factory that builds a fresh object tree under a root
// the engine creates (named after the template). Level placement, pools and
// content use it.
#pragma once

#include <functional>
#include <string>

namespace platform {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace platform
