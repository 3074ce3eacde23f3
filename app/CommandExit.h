// How the command-line tools end: bad input is refused with exit code 2, a
// write that fails exits 1.
#pragma once

#include <string>

namespace parkline {

struct CommandExit {
    static constexpr int kRefused = 2, kFailed = 1;

    // Logs `message` as an error, prints it on stderr after `prefix` and
    // returns `code`.
    static int refuse(const std::string& message, int code = kRefused, const char* prefix = "");
};

}  // namespace parkline
