// Where saves, the log and screenshots go: --data-dir, else the
// PARKLINE_DATA_DIR environment variable, else the desktop's per-user data
// folder ($XDG_DATA_HOME/parkline/).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SaveLocation {
public:
    static std::filesystem::path resolve(const std::optional<std::string>& flag);
};

}  // namespace platform
