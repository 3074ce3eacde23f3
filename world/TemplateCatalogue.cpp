/*
 * Keeps templates in the order they were added, with an index from each number to its first entry.
 * add() wraps the caller's build function, and the lookups go through entry(). They return
 * pointers into entries_, which a later add() can invalidate when the vector grows.
 */
#include "world/TemplateCatalogue.h"

#include "platform/core/GameObject.h"
#include "world/modelData.h"

namespace parkline {

void TemplateCatalogue::add(int32_t modelNumber, std::string modelName,
                            std::function<void(platform::GameObject& root)> build, bool getChilds) {
    Entry e;
    e.modelNumber = modelNumber;
    e.modelName = modelName;
    e.tmpl.name = modelName;
    // The closure outlives this call, so it holds its own copies of the number, name and flag.
    e.tmpl.build = [modelNumber, modelName, getChilds,
                    build = std::move(build)](platform::GameObject& root) {
        auto& md = root.addComponent<modelData>();
        md.modelNumber = modelNumber;
        md.modelName = modelName;
        md.getChilds = getChilds;
        if (build) build(root);
    };
    // Taken before push_back, so the size is the new entry's index. try_emplace leaves a number
    // that is already there alone.
    first_.try_emplace(modelNumber, entries_.size());
    entries_.push_back(std::move(e));
}

const TemplateCatalogue::Entry* TemplateCatalogue::entry(int32_t number) const {
    auto it = first_.find(number);
    return it == first_.end() ? nullptr : &entries_[it->second];
}

const platform::Template* TemplateCatalogue::LoadModels(int32_t number) const {
    const Entry* e = entry(number);
    return e ? &e->tmpl : nullptr;
}

}  // namespace parkline
