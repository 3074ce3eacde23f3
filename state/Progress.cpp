/*
 * Applies the progress rules directly to the preference store, keeping no copy.
 */
#include "state/Progress.h"

#include "state/Keys.h"
#include "state/ModeKeys.h"

namespace state {

bool Progress::unlockAfter(platform::PrefStore& prefs, int modeIndex, int level) {
    if (!ModeKeys::hasUnlockKey(modeIndex)) return false;
    const std::string key = ModeKeys::unlockLevels(modeIndex);
    // With 3 stored, finishing level 3 stores 4, while replaying level 2 stops here and cannot
    // lower the key.
    if (level < prefs.getInt(key)) return false;
    prefs.setInt(key, level + 1);
    return true;
}

int Progress::recountCompleted(platform::PrefStore& prefs) {
    const int total = prefs.getInt(ModeKeys::unlockLevels(0)) +
                      prefs.getInt(ModeKeys::unlockLevels(1)) +
                      prefs.getInt(ModeKeys::unlockLevels(2));
    keys::TotalLevelCompleted.write(prefs, total);
    return total;
}

int Progress::nextLoadingPicture(platform::PrefStore& prefs, int count) {
    const int i = keys::LoadingScene.read(prefs);
    if (i >= 0 && i < count) {
        // With 3 pictures, a stored 2 is returned and 3 stored; the next call finds 3 out of range
        // and returns 0.
        keys::LoadingScene.write(prefs, i + 1);
        return i;
    }
    keys::LoadingScene.write(prefs, 0);
    return 0;
}

}  // namespace state
