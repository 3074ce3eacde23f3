// The object-template catalogue: templates keyed by template number. Lookup
// returns the first entry added with a number; every template it builds
// carries a modelData with that number and name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Template.h"

namespace parkline {

class TemplateCatalogue {
public:
    struct Entry {
        int32_t modelNumber = 0;
        std::string modelName;
        platform::Template tmpl;  // its build() adds the modelData first
    };

    // Adds a template. `build` fills the root (the modelData is already on
    // it). A later entry with a number already present is kept but never
    // returned by LoadModels (first match wins).
    void add(int32_t modelNumber, std::string modelName,
             std::function<void(platform::GameObject& root)> build, bool getChilds = false);

    // The first template whose number equals `number`, or nullptr.
    const platform::Template* LoadModels(int32_t number) const;
    const Entry* entry(int32_t number) const;
    bool contains(int32_t number) const { return LoadModels(number) != nullptr; }

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int32_t, size_t> first_;
};

}  // namespace parkline
