// A preference store that lives only in memory: tests, scenarios, and the
// fallback when the data folder cannot be written.
#pragma once

#include "platform/prefs/PrefMap.h"
#include "platform/prefs/PrefStore.h"

namespace platform {

class MemoryPrefStore : public PrefStore {
public:
    int32_t getInt(std::string_view key) const override { return map_.get(key); }
    bool hasKey(std::string_view key) const override { return map_.has(key); }
    void setInt(std::string_view key, int32_t value) override { map_.set(key, value); }
    void deleteKey(std::string_view key) override { map_.erase(key); }
    void deleteAll() override { map_.clear(); }
    void atomically(const std::function<void()>& writes) override;
    std::vector<std::pair<std::string, int32_t>> all() const override { return map_.sorted(); }

private:
    PrefMap map_;
};

}  // namespace platform
