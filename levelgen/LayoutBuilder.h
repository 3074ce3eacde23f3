// Writes a layout file's tree: a root of named groups, each holding props at
// ground positions with a heading, in the order they are added.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace parkline {

class LayoutBuilder {
public:
    explicit LayoutBuilder(const std::string& name);

    // A prop numbered `number` at ground point `at` (height `y`), turned so
    // its local +z points along `forward`. `scale` is written when not 1.
    struct Prop {
        Prop(int32_t number, std::string name, glm::vec2 at, glm::vec2 forward = {0, 1},
             float y = 0, glm::vec3 scale = glm::vec3(1), std::string material = {})
            : number(number),
              name(std::move(name)),
              at(at),
              forward(forward),
              y(y),
              scale(scale),
              material(std::move(material)) {}
        int32_t number;
        std::string name;
        glm::vec2 at;
        glm::vec2 forward;
        float y;
        glm::vec3 scale;
        std::string material;  // empty: the template's own
    };
    // Adds to group `group` (made on first use, groups keep their first-use
    // order) and returns the object written.
    nlohmann::json& add(const std::string& group, const Prop& prop);
    // A prop whose children are recorded after it (a path and its points).
    nlohmann::json& addParent(const std::string& group, const Prop& prop);
    static void addChild(nlohmann::json& parent, const std::string& name, glm::vec2 at,
                         glm::vec2 forward, float y = 0);
    // A child with a template of its own (a mechanism's station), at `local`
    // in the parent's frame.
    static void addPart(nlohmann::json& parent, const std::string& name, int32_t number,
                        glm::vec3 local);

    int count() const { return count_; }
    const nlohmann::json& root() const { return root_; }

    // Degrees about +y that turn local +z onto `forward`.
    static float yawOf(glm::vec2 forward);

private:
    nlohmann::json& group(const std::string& name);
    nlohmann::json root_;
    int count_ = 0;
};

}  // namespace parkline
