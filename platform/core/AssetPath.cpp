#include "platform/core/AssetPath.h"

#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {
namespace {

// The folder the running executable is in (empty when unknown). The kernel
// names the running executable; the headless platform asks no window library.
std::filesystem::path executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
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
    // Resolved once per run, and said in the log where it was found.
    static const std::filesystem::path resolved = [] {
        std::filesystem::path r = PARKLINE_ASSET_DIR;
        if (const char* env = std::getenv("PARKLINE_ASSETS"); env && *env)
            r = env;
        else if (auto installed = installedRoot(executableDir()); !installed.empty())
            r = installed;
        Log::info("Game data in " + r.string());
        return r;
    }();
    return resolved;
}

std::filesystem::path AssetPath::of(std::string_view relative) {
    return root() / relative;
}

}  // namespace platform
