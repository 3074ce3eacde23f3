#include "platform/core/AssetPath.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

// The folder the running executable is in (empty when unknown).
std::filesystem::path executableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace

std::filesystem::path AssetPath::installedRoot(const std::filesystem::path& exeDir) {
    if (exeDir.empty()) return {};
    // A folder holding the mode table is a whole data folder.
    const std::filesystem::path dir = exeDir / PARKLINE_ASSET_RELATIVE_DIR;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / "modes.json", ec)) return {};
    return std::filesystem::weakly_canonical(dir, ec);
}

std::filesystem::path AssetPath::root() {
    if (const char* env = std::getenv("PARKLINE_ASSETS"); env && *env) return env;
    static const std::filesystem::path installed = installedRoot(executableDir());
    if (!installed.empty()) return installed;
    return PARKLINE_ASSET_DIR;
}

std::filesystem::path AssetPath::of(std::string_view relative) {
    return root() / relative;
}

}  // namespace platform
