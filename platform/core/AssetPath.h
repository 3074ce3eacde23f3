// Where the game's read-only data (levels, tunables, fonts) lives: the
// PARKLINE_ASSETS environment variable, else the folder fixed at build time.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

class AssetPath {
public:
    static std::filesystem::path root();
    // root() / relative.
    static std::filesystem::path of(std::string_view relative);
};

}  // namespace platform
