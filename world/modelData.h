// Template marker carried by every catalogue template and every authoring
// layout object: the template number (the catalogue key) and recording flags.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace parkline {

class modelData final : public platform::Component {
public:
    std::string_view className() const override { return "modelData"; }

    int32_t modelNumber = 0;
    std::string modelName;
    // Each direct child is recorded right after this object's record.
    bool getChilds = false;
};

}  // namespace parkline
