// A level's placement records, in recorded order: each record names an object
// template by number and the pose to place it at. Inert data.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace parkline {

struct ScriptableLevel {
    // One placement record. Field order is the asset's field order.
    struct Data {
        std::string name;          // template name as recorded; not used for placing
        int32_t modelNumber = 0;   // 0 = empty record, nothing is placed
        glm::vec3 position{0.0f};  // world
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // world, (w, x, y, z) in glm
        glm::vec3 scale{0.0f};                       // local

        bool operator==(const Data&) const = default;
    };

    std::vector<Data> models;

    bool operator==(const ScriptableLevel&) const = default;
};

}  // namespace parkline
