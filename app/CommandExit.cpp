/*
 * Reports a refusal in the log and, in printable form, on stderr, then hands back the exit code.
 */
#include "app/CommandExit.h"

#include <cstdio>

#include "platform/log/Log.h"

namespace parkline {

int CommandExit::refuse(const std::string& message, int code, const char* prefix) {
    platform::Log::error(message);
    std::fprintf(stderr, "%s%s\n", prefix, platform::Log::printable(message).c_str());
    return code;
}

}  // namespace parkline
