/*
 * Builds the per-mode key names and tells which modes have an unlock key.
 */
#include "state/ModeKeys.h"

#include <algorithm>
#include <iterator>

#include "state/ModeIndex.h"

namespace state {

std::string ModeKeys::unlockLevels(int modeIndex) {
    // Index 4 gives "mode5UnlockLevels". Saved progress is found by this exact text, so changing
    // it loses the stored unlocks.
    return "mode" + std::to_string(modeIndex + 1) + "UnlockLevels";
}

std::string ModeKeys::open(int modeIndex) {
    return "mode" + std::to_string(modeIndex + 1);
}

bool ModeKeys::hasUnlockKey(int modeIndex) {
    // Every playable mode; 3 and 6 start nothing.
    constexpr int withKey[] = {ModeIndex::kSimple, ModeIndex::kHard, ModeIndex::kVip,
                               ModeIndex::kSteeringOnly, ModeIndex::kMultiplayer};
    return std::find(std::begin(withKey), std::end(withKey), modeIndex) != std::end(withKey);
}

}  // namespace state
