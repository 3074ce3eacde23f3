// Writes a whole text file so that a failed write leaves the old file whole:
// the text goes next to the target first and is renamed over it.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class TextFile {
public:
    // False with the reason in `why` when the file could not be replaced.
    static bool replace(const std::filesystem::path& out, const std::string& text,
                        std::string& why);
};

}  // namespace platform
