// The preference store: a persistent map from case-sensitive text keys to
// 32-bit signed integers. A key that was never written reads as 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    // Absent keys read 0.
    virtual int32_t getInt(std::string_view key) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Committed before it returns (outside a group).
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;

    // Runs `writes` as one atomic group: after a crash either every write of the
    // group is stored or none is. Reads inside the group see the group's writes.
    // Groups nest (an inner group joins the outer one). If `writes` throws, the
    // group is rolled back and the exception passes on.
    virtual void atomically(const std::function<void()>& writes) = 0;

    // Every key and value, sorted by key (reports, dumps).
    virtual std::vector<std::pair<std::string, int32_t>> all() const = 0;
};

}  // namespace platform
