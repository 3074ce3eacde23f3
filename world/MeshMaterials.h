// The material names of an object's own mesh, in order, as the authoring
// tools see them (the first one renumbers barriers and containers).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace parkline {

class MeshMaterials : public platform::Component {
public:
    std::string_view className() const override { return "MeshMaterials"; }

    std::vector<std::string> names;

    // The first material's name, or nullptr when the mesh has none.
    const std::string* first() const { return names.empty() ? nullptr : &names.front(); }
};

}  // namespace parkline
