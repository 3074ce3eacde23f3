#include "platform/prefs/MemoryPrefStore.h"

namespace platform {

int32_t MemoryPrefStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool MemoryPrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefStore::setInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

void MemoryPrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::deleteAll() { values_.clear(); }

void MemoryPrefStore::atomically(const std::function<void()>& writes) {
    auto saved = values_;
    try {
        writes();
    } catch (...) {
        values_ = std::move(saved);
        throw;
    }
}

std::vector<std::pair<std::string, int32_t>> MemoryPrefStore::all() const {
    return {values_.begin(), values_.end()};
}

}  // namespace platform
