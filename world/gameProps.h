// An entry of the older prop catalogue ("objects"): a template, its catalogue
// number and name. The catalogue is filled by content at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace parkline {

struct gameProps {
    platform::Template propsModel;
    int32_t propType = 0;
    std::string propName;

    // The "objects" catalogue, in registration order.
    static std::vector<gameProps>& objects();
};

}  // namespace parkline
