// The older authoring component: records the InstantiateProp children of a
// layout root as prop records, re-creates recorded props under newProps and
// destroys those copies again.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/gameProps.h"

namespace platform {
class GameObject;
}

namespace parkline {

class scriptablePropsDAta : public platform::Component {
public:
    struct ScriptableProps {
        std::string name;
        int32_t number = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{0.0f};

        bool operator==(const ScriptableProps&) const = default;
    };

    std::string_view className() const override { return "scriptablePropsDAta"; }

    platform::Ref<platform::GameObject> level;
    std::vector<platform::Ref<platform::GameObject>> childOfLevel;
    std::vector<ScriptableProps> scriptableProps;
    int32_t childCounter = 0;
    std::vector<platform::Ref<platform::GameObject>> instantiatedProps;
    platform::Ref<platform::GameObject> newProps;

    void deleteList();
    void setArray();
    void saveDataProps();
    void instantiateScriptableProps();
    void deleteObjects();

    // First catalogue entry with that number / name, or nullptr (warned).
    static const gameProps* LoadProp(int32_t propNumber);
    static const gameProps* LoadProp(std::string_view propName);
};

}  // namespace parkline
