// Where the game's read-only data (levels, tunables, fonts) lives: the
// PARKLINE_ASSETS environment variable; else, for an installed game, the
// data folder beside the executable's install prefix (bin/../share/parkline);
// else the folder fixed at build time (the source tree's data/). Resolved
// once, at the first use, and logged.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

class AssetPath {
public:
    static std::filesystem::path root();
    // root() / relative.
    static std::filesystem::path of(std::string_view relative);
    // The installed data folder for an executable in `exeDir`, or empty when
    // there is none (a run from the build tree).
    static std::filesystem::path installedRoot(const std::filesystem::path& exeDir);
};

}  // namespace platform
