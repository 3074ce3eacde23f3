// Authoring component on a layout's root: lists the layout's objects and
// writes their placement records into the level. Run deleteList(),
// setArray(), saveData() in that order on a finished layout.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/ScriptableLevel.h"

namespace platform {
class GameObject;
}

namespace parkline {

class levelsEditor : public platform::Component {
public:
    std::string_view className() const override { return "levelsEditor"; }

    // The level being written (owned by the caller).
    ScriptableLevel* level = nullptr;
    std::vector<platform::Ref<platform::GameObject>> childOfLevel;
    std::vector<platform::Ref<platform::GameObject>> grandChildOfLevel;  // information only
    int32_t childCounter = 0;

    // Empties the records and both lists.
    void deleteList();
    // Lists the layout (appending to the lists) and allocates childCounter
    // empty records.
    void setArray();
    // Fills the records from the listed objects; renumbers barriers and
    // containers by material, in the layout too.
    void saveData();

    // The number a material name gives a template number (18 and 26 only).
    static int32_t renumberByMaterial(int32_t modelNumber, const std::string& material);

private:
    void listGroup(platform::GameObject& group);
    void listFlaggedChildren(platform::GameObject& flagged);
    void count(platform::GameObject& o, std::vector<platform::Ref<platform::GameObject>>& list);
};

}  // namespace parkline
