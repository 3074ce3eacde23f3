/*
 * Picks the data folder from a fixed chain of sources, where a blank flag or variable counts as
 * unset.
 */
#include "platform/window/SaveLocation.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

std::filesystem::path SaveLocation::resolve(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return *flag;
    if (const char* env = std::getenv("PARKLINE_DATA_DIR"); env && *env) return env;
    // SDL's answer honours XDG_DATA_HOME and creates the folder.
    if (char* sdl = SDL_GetPrefPath("", "parkline")) {
        std::filesystem::path p(sdl);
        // The string is SDL's allocation; the path has its own copy by now.
        SDL_free(sdl);
        return p;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "parkline";
    const char* home = std::getenv("HOME");
    // Without HOME the folder is relative to the working directory.
    return std::filesystem::path(home ? home : ".") / ".local/share/parkline";
}

}  // namespace platform
