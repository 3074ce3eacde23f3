#include "state/ModeKeys.h"

namespace state {

std::string ModeKeys::unlockLevels(int modeIndex) {
    return "mode" + std::to_string(modeIndex + 1) + "UnlockLevels";
}

std::string ModeKeys::open(int modeIndex) {
    return "mode" + std::to_string(modeIndex + 1);
}

bool ModeKeys::hasUnlockKey(int modeIndex) {
    return modeIndex == 0 || modeIndex == 1 || modeIndex == 2 || modeIndex == 4 || modeIndex == 5;
}

}  // namespace state
