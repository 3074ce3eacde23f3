/*
 * Runs writes as one group, undoing them and rethrowing if the callback throws.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace platform {

void MemoryPrefStore::atomically(const std::function<void()>& writes) {
    map_.beginGroup();
    try {
        writes();
    } catch (...) {
        map_.rollbackGroup();
        throw;
    }
    map_.commitGroup();
}

}  // namespace platform
