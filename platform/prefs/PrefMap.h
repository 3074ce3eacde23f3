// The in-memory key/value table behind every preference store, with an undo
// journal so that atomic groups (nested too) can be rolled back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class PrefMap {
public:
    int32_t get(std::string_view key) const;
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void set(std::string_view key, int32_t value);
    void erase(std::string_view key);
    void clear();
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, int32_t>> sorted() const;
    size_t size() const { return values_.size(); }

    // Groups nest. While a group is open every change is journalled; rollback
    // undoes the changes made since the matching begin.
    void beginGroup() { marks_.push_back(journal_.size()); }
    void commitGroup();
    void rollbackGroup();
    int groupDepth() const { return static_cast<int>(marks_.size()); }

private:
    // Lets lookups take a string_view without building a std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Undo {
        std::string key;
        std::optional<int32_t> before;  // empty: the key did not exist
    };

    void remember(std::string_view key);

    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> values_;
    std::vector<Undo> journal_;
    std::vector<size_t> marks_;
};

}  // namespace platform
