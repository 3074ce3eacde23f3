// Analytics events are written to the developer log only: nothing is sent
// anywhere.
#pragma once

#include <string_view>

namespace startup {

class CustomAnalytics {
public:
    // Blanks in the name become "_"; writes "Analytics: " + name, or
    // "Analytics: Error in Analytics: " + the failure's message.
    static void eventMessage(std::string_view name);
};

}  // namespace startup
