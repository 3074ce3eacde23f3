/*
 * Applies changes to a hash table and, while a group is open, first journals the value each change
 * is about to replace. Each open group is a mark holding the journal's length at its start, so
 * rolling back means undoing entries backwards down to that mark. Outside groups the journal stays
 * empty.
 */
#include "platform/prefs/PrefMap.h"

#include <algorithm>

namespace platform {

int32_t PrefMap::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PrefMap::remember(std::string_view key) {
    if (marks_.empty()) return;
    auto it = values_.find(key);
    Undo undo{std::string(key), std::nullopt};
    if (it != values_.end()) undo.before = it->second;
    journal_.push_back(std::move(undo));
}

void PrefMap::set(std::string_view key, int32_t value) {
    remember(key);
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
}

void PrefMap::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must come before the erase, since it reads the old value from the table.
    remember(key);
    values_.erase(it);
}

void PrefMap::clear() {
    if (!marks_.empty()) {
        for (const auto& [key, value] : values_)
            journal_.push_back({key, value});
    }
    values_.clear();
}

std::vector<std::pair<std::string, int32_t>> PrefMap::sorted() const {
    std::vector<std::pair<std::string, int32_t>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void PrefMap::commitGroup() {
    if (marks_.empty()) return;
    marks_.pop_back();
    // Only the outermost group may forget; an inner one stays undoable with the outer.
    if (marks_.empty()) journal_.clear();
}

void PrefMap::rollbackGroup() {
    if (marks_.empty()) return;
    size_t mark = marks_.back();
    marks_.pop_back();
    // Newest first, so a key changed twice ends at its oldest value: from 1, set to 2 and then 3,
    // the journal holds 1 and 2, and undoing restores 2, then 1.
    while (journal_.size() > mark) {
        Undo& undo = journal_.back();
        if (undo.before) {
            values_.insert_or_assign(std::move(undo.key), *undo.before);
        } else {
            values_.erase(undo.key);
        }
        journal_.pop_back();
    }
}

}  // namespace platform
