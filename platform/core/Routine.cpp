#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game keeps running.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine ended by an error: ") + e.what());
    } catch (...) {
        Log::error("Routine ended by an unknown error");
    }
}

}  // namespace platform
