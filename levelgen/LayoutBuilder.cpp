/*
 * Builds a level's layout as one JSON tree: a root, named groups under it, and props in each
 * group's "children" list. Values equal to the default are left out of a prop. The adding methods
 * return a reference to the new entry, so that children or parts can be hung on it.
 */
#include "levelgen/LayoutBuilder.h"

#include <cmath>

namespace parkline {

namespace {

// Centimetres are plenty for placement and keep the files readable.
float tidy(float v) {
    const float r = std::round(v * 1000.0f) / 1000.0f;
    // Minus zero equals zero, so this turns it into a plain 0: -0.0004 is written as 0, not -0.
    return r == 0.0f ? 0.0f : r;
}

nlohmann::json vec(glm::vec3 v) {
    return nlohmann::json::array({tidy(v.x), tidy(v.y), tidy(v.z)});
}

}  // namespace

LayoutBuilder::LayoutBuilder(const std::string& name) {
    root_ = {{"name", name}, {"children", nlohmann::json::array()}};
}

float LayoutBuilder::yawOf(glm::vec2 forward) {
    // The arguments are x first, so yaw counts from +z towards +x: (0, 1) gives 0 degrees and (1,
    // 0) gives 90.
    return glm::degrees(std::atan2(forward.x, forward.y));
}

// Finds the group by name or makes it on first use, so groups stand in the order they were first
// asked for.
nlohmann::json& LayoutBuilder::group(const std::string& name) {
    for (auto& g : root_["children"])
        if (g["name"] == name) return g["children"];
    root_["children"].push_back({{"name", name}, {"children", nlohmann::json::array()}});
    return root_["children"].back()["children"];
}

nlohmann::json& LayoutBuilder::add(const std::string& groupName, const Prop& p) {
    // The second ground coordinate is the world's z, so it goes last, after the height.
    nlohmann::json o = {{"name", p.name}, {"position", vec({p.at.x, p.y, p.at.y})}};
    if (const float yaw = tidy(yawOf(p.forward)); yaw != 0.0f)
        o["euler"] = nlohmann::json::array({0, yaw, 0});
    if (p.scale != glm::vec3(1)) o["scale"] = vec(p.scale);
    o["modelData"] = {{"modelNumber", p.number}, {"modelName", p.name}};
    if (!p.material.empty()) o["material"] = p.material;
    ++count_;
    auto& list = group(groupName);
    list.push_back(std::move(o));
    // Use this reference before adding to the same group again, since a growing list may move its
    // entries.
    return list.back();
}

nlohmann::json& LayoutBuilder::addParent(const std::string& groupName, const Prop& p) {
    nlohmann::json& o = add(groupName, p);
    o["modelData"]["getChilds"] = true;
    o["children"] = nlohmann::json::array();
    return o;
}

// Adds a bare named object with no model, and like `addPart` leaves `count_` alone.
void LayoutBuilder::addChild(nlohmann::json& parent, const std::string& name, glm::vec2 at,
                             glm::vec2 forward, float y) {
    // Children are placed relative to their parent, which stands at the origin.
    nlohmann::json o = {{"name", name}, {"position", vec({at.x, y, at.y})}};
    if (const float yaw = tidy(yawOf(forward)); yaw != 0.0f)
        o["euler"] = nlohmann::json::array({0, yaw, 0});
    parent["children"].push_back(std::move(o));
}

void LayoutBuilder::addPart(nlohmann::json& parent, const std::string& name, int32_t number,
                            glm::vec3 local) {
    parent["children"].push_back({{"name", name},
                                  {"position", vec(local)},
                                  {"modelData", {{"modelNumber", number}, {"modelName", name}}}});
}

}  // namespace parkline
