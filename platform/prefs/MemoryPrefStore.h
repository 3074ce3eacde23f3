// The preference store held in memory only (tests, scenarios).
#pragma once

#include <map>

#include "platform/prefs/PrefStore.h"

namespace platform {

class MemoryPrefStore : public PrefStore {
public:
    int32_t getInt(std::string_view key) const override;
    bool hasKey(std::string_view key) const override;
    void setInt(std::string_view key, int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void atomically(const std::function<void()>& writes) override;
    std::vector<std::pair<std::string, int32_t>> all() const override;

private:
    std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace platform
