/*
 * Turns a layout's object tree into a flat array of placement records in two passes. setArray()
 * walks the tree, lists the objects and sizes the array from childCounter; saveData() goes through
 * the list in the same order and fills the slots, so both passes must agree on which objects take
 * one. The layout must not change in between. Without a level, objects are still listed but
 * nothing is recorded.
 */
#include "world/levelsEditor.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "world/MeshMaterials.h"
#include "world/TemplateRoles.h"
#include "world/modelData.h"

namespace parkline {

namespace {

using platform::GameObject;

bool flagged(const GameObject& o) {
    const auto* md = o.getComponent<modelData>();
    return md && md->getChilds;
}

ScriptableLevel::Data describe(const GameObject& o, std::string name, int32_t number) {
    return {std::move(name), number, o.position(), o.rotation(), o.localScale()};
}

}  // namespace

int32_t levelsEditor::renumberByMaterial(int32_t modelNumber, const std::string& material) {
    return TemplateRoles::renumberByMaterial(modelNumber, material);
}

void levelsEditor::deleteList() {
    if (level) level->models.clear();
    childOfLevel.clear();
    grandChildOfLevel.clear();
}

void levelsEditor::count(GameObject& o, std::vector<platform::Ref<GameObject>>& list) {
    list.push_back(o.ref());
    ++childCounter;
}

void levelsEditor::listFlaggedChildren(GameObject& flaggedObject) {
    for (const auto& s : flaggedObject.children())
        count(*s, grandChildOfLevel);
}

void levelsEditor::listGroup(GameObject& group) {
    for (const auto& g : group.children()) {
        count(*g, childOfLevel);
        if (flagged(*g)) listFlaggedChildren(*g);
    }
}

// A child with modelData is an object of its own; a child without it is a group whose children are
// listed, while the group itself takes no record. One flagged object with two children plus a
// group of three unflagged objects gives 1 + 2 + 3 = 6 records.
void levelsEditor::setArray() {
    childCounter = 0;
    for (const auto& c : object().children()) {
        if (c->getComponent<modelData>())
            count(*c, childOfLevel);
        else
            listGroup(*c);
        if (flagged(*c)) listFlaggedChildren(*c);
    }
    if (level) level->models.assign(size_t(childCounter), ScriptableLevel::Data{});
}

void levelsEditor::saveData() {
    if (!level) return;
    auto& records = level->models;
    // Records end where the allocation ends: after a doubled listing only the
    // first listing is recorded, and nothing is written past the array.
    const size_t end = std::min(size_t(std::max(childCounter, 0)), records.size());
    size_t i = 0;
    for (size_t k = 0; k < childOfLevel.size() && i < end; ++k, ++i) {
        GameObject* L = childOfLevel[k].get();
        auto* md = L ? L->getComponent<modelData>() : nullptr;
        if (!md) continue;  // a plain object leaves its record empty
        // Renumbering comes before describe(), so the record carries the new number.
        if (const auto* mats = L->getComponent<MeshMaterials>(); mats && mats->first())
            md->modelNumber = renumberByMaterial(md->modelNumber, *mats->first());
        records[i] = describe(*L, md->modelName, md->modelNumber);
        if (!md->getChilds) continue;
        for (const auto& s : L->children()) {
            // Children take the slots right after their parent: a flagged object at 0 with two
            // children fills 0 to 2, and the outer ++i moves on to 3.
            if (++i >= end) break;
            if (const auto* own = s->getComponent<modelData>())
                records[i] = describe(*s, own->modelName, own->modelNumber);
            else
                records[i] = describe(*s, md->modelName + " Child",
                                      md->modelNumber + TemplateRoles::kSubObject);
        }
    }
    platform::Log::info(std::to_string(childOfLevel.size()));
}

}  // namespace parkline
