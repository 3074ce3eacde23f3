/*
 * Writes the text to a sibling of the target with ".tmp" added, then renames that over the target
 * and reports the step that failed.
 */
#include "platform/data/TextFile.h"

#include <fstream>
#include <system_error>

namespace platform {

bool TextFile::replace(const std::filesystem::path& out, const std::string& text,
                       std::string& why) {
    std::filesystem::path tmp = out;
    tmp += ".tmp";
    {
        // The block closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!(f << text) || !f.flush()) return why = "cannot write " + tmp.string(), false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return why = "cannot replace " + out.string(), false;
    }
    return true;
}

}  // namespace platform
