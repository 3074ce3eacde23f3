#include "platform/core/AssetPath.h"

#include <cstdlib>

namespace platform {

std::filesystem::path AssetPath::root() {
    if (const char* env = std::getenv("PARKLINE_ASSETS"); env && *env) return env;
    return PARKLINE_ASSET_DIR;
}

std::filesystem::path AssetPath::of(std::string_view relative) {
    return root() / relative;
}

}  // namespace platform
