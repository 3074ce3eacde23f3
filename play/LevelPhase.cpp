/*
 * Turns a phase into the word the log uses for it, or "unknown" for a value outside the list.
 */
#include "play/LevelPhase.h"

#include <array>

namespace parkline {

std::string_view levelPhaseName(LevelPhase phase) {
    // The order must follow LevelPhase, as the value is the index.
    static constexpr std::array<std::string_view, 7> names = {
        "loading", "fly-in", "running", "paused", "completed", "failed", "leaving"};
    const auto i = static_cast<size_t>(phase);
    return i < names.size() ? names[i] : "unknown";
}

}  // namespace parkline
