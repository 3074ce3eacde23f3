// The rules over saved progress shared by the scenes: raising a mode's
// unlock key after a level, the completed-levels total, and the cycling
// loading-screen picture.
#pragma once

#include "platform/prefs/PrefStore.h"

namespace state {

class Progress {
public:
    // After level `level` of mode index `modeIndex` was completed or skipped:
    // the unlock key becomes level + 1 when level >= its stored value. Modes
    // without an unlock key change nothing. Returns whether it was raised.
    static bool unlockAfter(platform::PrefStore& prefs, int modeIndex, int level);
    // "TotalLevelCompleted" := mode1 + mode2 + mode3 unlock keys; returns it.
    static int recountCompleted(platform::PrefStore& prefs);
    // Picture index to show for a scene change with `count` pictures; stores
    // the next index ("loadingscene" may equal the count: shown as 0 next).
    static int nextLoadingPicture(platform::PrefStore& prefs, int count);
};

}  // namespace state
