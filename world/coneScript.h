// Cone placeholder: when created, spawns a copy of its Cone asset's model as
// a child of its own object.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "world/Cone.h"

namespace parkline {

class coneScript : public platform::Component {
public:
    std::string_view className() const override { return "coneScript"; }

    std::shared_ptr<Cone> cone;

    void awake() override;
};

}  // namespace parkline
