/*
 * Turns an event name into a log line with underscores for blanks; a standard exception on the way
 * is logged instead of reaching the caller.
 */
#include "startup/CustomAnalytics.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace startup {

void CustomAnalytics::eventMessage(std::string_view name) {
    try {
        std::string event(name);
        std::replace(event.begin(), event.end(), ' ', '_');
        platform::Log::info("Analytics: " + event);
    } catch (const std::exception& e) {
        platform::Log::error(std::string("Analytics: Error in Analytics: ") + e.what());
    }
}

}  // namespace startup
