// Per-mode keys. Game code numbers modes from 0; the keys number them from 1:
// mode index m uses "mode" + (m + 1) + "UnlockLevels" and "mode" + (m + 1).
#pragma once

#include <string>

namespace state {

class ModeKeys {
public:
    // Highest level number unlocked in mode index m.
    static std::string unlockLevels(int modeIndex);
    // 1 when mode index m is open.
    static std::string open(int modeIndex);
    // Modes whose completed levels raise their unlock key: 0, 1, 2, 4, 5.
    static bool hasUnlockKey(int modeIndex);
};

}  // namespace state
