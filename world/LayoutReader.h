// Builds an authoring layout tree from a layout file. Each object: "name",
// optional "position" [x,y,z], "rotation" [x,y,z,w] or "euler" [x,y,z]
// degrees, "scale" [x,y,z] (all local), optional "modelData" {"modelNumber",
// "modelName", "getChilds"}, optional "material" (first material name),
// optional "InstantiateProp" (a prop number or name), optional "children".
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace parkline {

class LayoutReader {
public:
    struct Result {
        platform::GameObject* root = nullptr;  // set on success
        std::string error;                     // "<file>: <object path>: <reason>"
    };

    // Reads and builds the whole tree, or builds nothing and reports why.
    static Result read(platform::Engine& engine, const std::filesystem::path& file);
    static Result build(platform::Engine& engine, const nlohmann::json& layout,
                        const std::string& source);
};

}  // namespace parkline
