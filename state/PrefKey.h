// A preference key declared once: its text, its first-run value (written by
// the menu's first-run step; 0 where the game writes none) and its meaning.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace state {

struct PrefKey {
    std::string_view name;
    int32_t firstRun = 0;
    bool hasFirstRun = false;
    std::string_view meaning;

    int32_t read(const platform::PrefStore& prefs) const { return prefs.getInt(name); }
    void write(platform::PrefStore& prefs, int32_t value) const { prefs.setInt(name, value); }
    bool flag(const platform::PrefStore& prefs) const { return read(prefs) != 0; }
};

}  // namespace state
