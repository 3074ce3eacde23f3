// The game data folder of the source tree, which the level checks read.
#pragma once

#include <filesystem>

namespace testing_support {

inline const std::filesystem::path dataDir = std::filesystem::path(PARKLINE_SOURCE_DIR) / "data";

}  // namespace testing_support
