/*
 * Turns a JSON layout into game objects in two passes. readNode first checks the whole tree and
 * copies it into Nodes, throwing BadLayout at the first problem; only then does place create the
 * objects, inside one construct call. A layout that fails the checks therefore creates no objects
 * at all. build turns the exception into an error text made of the source, the path of the object
 * concerned and the reason.
 */
#include "world/LayoutReader.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/JsonFile.h"
#include "world/InstantiateProp.h"
#include "world/MeshMaterials.h"
#include "world/modelData.h"
#include "world/scriptablePropsDAta.h"

namespace parkline {

namespace {

using nlohmann::json;

// Carries only the reason; build adds the place, from the path readNode was keeping.
struct BadLayout {
    std::string why;
};

// A checked layout object, built only once the whole file is known good.
struct Node {
    std::string name;
    platform::Pose pose;
    bool hasModel = false;
    int32_t modelNumber = 0;
    std::string modelName;
    bool getChilds = false;
    std::string material;
    bool hasMaterial = false;
    // Points into the parsed JSON and does not own it, so the document has to outlive the Node.
    // read keeps it alive until build has returned.
    const json* prop = nullptr;  // number or name
    std::vector<Node> children;
};

// The key must be present: callers test contains first, because indexing a const json with a
// missing key is not allowed.
std::vector<float> numbers(const json& o, const char* key, size_t n) {
    const json& v = o[key];
    if (!v.is_array() || v.size() != n)
        throw BadLayout{std::string("\"") + key + "\" must be an array of " + std::to_string(n) +
                        " numbers"};
    std::vector<float> out;
    for (const auto& x : v) {
        if (!x.is_number()) throw BadLayout{std::string("\"") + key + "\" must hold numbers"};
        const double d = x.get<double>();
        // Checked as a double, before narrowing to float.
        if (!std::isfinite(d) || std::abs(d) > 1e7)
            throw BadLayout{std::string("\"") + key + "\" holds a value out of range"};
        out.push_back(float(d));
    }
    return out;
}

platform::Pose pose(const json& o) {
    platform::Pose p;
    if (o.contains("position")) {
        auto v = numbers(o, "position", 3);
        p.position = {v[0], v[1], v[2]};
    }
    if (o.contains("rotation") && o.contains("euler"))
        throw BadLayout{"give \"rotation\" or \"euler\", not both"};
    if (o.contains("rotation")) {
        auto q = numbers(o, "rotation", 4);
        // The file lists x, y, z, w, while the glm constructor takes w first; [0, 0, 0, 1] is no
        // rotation.
        p.rotation = glm::quat(q[3], q[0], q[1], q[2]);
        // The tolerance admits rounded decimals: [0, 0.707, 0, 0.707] has length 0.99985 and
        // passes, while 0.7 in both places gives 0.98995 and is refused. Normalizing then removes
        // the small remainder.
        if (std::abs(glm::length(p.rotation) - 1.0f) > 1e-3f)
            throw BadLayout{"\"rotation\" is not a unit quaternion"};
        p.rotation = glm::normalize(p.rotation);
    }
    if (o.contains("euler")) {
        auto e = numbers(o, "euler", 3);
        p.rotation = platform::eulerDegrees(e[0], e[1], e[2]);
    }
    if (o.contains("scale")) {
        auto s = numbers(o, "scale", 3);
        if (!(s[0] > 0 && s[1] > 0 && s[2] > 0)) throw BadLayout{"\"scale\" must be positive"};
        p.scale = {s[0], s[1], s[2]};
    }
    return p;
}

void readModelData(const json& m, Node& n) {
    if (!m.is_object()) throw BadLayout{"\"modelData\" must be an object"};
    // Unknown names are refused, so a misspelt optional field is reported and not silently
    // dropped.
    for (const auto& [key, v] : m.items())
        if (key != "modelNumber" && key != "modelName" && key != "getChilds")
            throw BadLayout{"unknown modelData field \"" + key + "\""};
    if (!m.contains("modelNumber") || !m["modelNumber"].is_number_integer())
        throw BadLayout{"\"modelData.modelNumber\" must be an integer"};
    // Read as 64 bits first, so that 3000000000 is refused and not cut down to some other 32-bit
    // number.
    const auto num = m["modelNumber"].get<int64_t>();
    if (num < INT32_MIN || num > INT32_MAX)
        throw BadLayout{"\"modelData.modelNumber\" is out of range"};
    n.hasModel = true;
    n.modelNumber = int32_t(num);
    if (m.contains("modelName")) {
        if (!m["modelName"].is_string()) throw BadLayout{"\"modelData.modelName\" must be text"};
        n.modelName = m["modelName"].get<std::string>();
    }
    if (m.contains("getChilds")) {
        if (!m["getChilds"].is_boolean())
            throw BadLayout{"\"modelData.getChilds\" must be true or false"};
        n.getChilds = m["getChilds"].get<bool>();
    }
}

constexpr const char* knownKeys[] = {"name",      "position", "rotation",        "euler",   "scale",
                                     "modelData", "material", "InstantiateProp", "children"};

Node readNode(const json& o, std::string& path) {
    if (!o.is_object()) throw BadLayout{"an object must be a JSON object"};
    Node n;
    if (!o.contains("name") || !o["name"].is_string()) throw BadLayout{"\"name\" must be text"};
    n.name = o["name"].get<std::string>();
    // Added only once the name is known, so an object without a usable name is reported under its
    // parent's path.
    path += "/" + n.name;
    for (const auto& [key, v] : o.items()) {
        bool known = false;
        for (const char* k : knownKeys)
            known = known || key == k;
        if (!known) throw BadLayout{"unknown field \"" + key + "\""};
    }
    n.pose = pose(o);
    if (o.contains("modelData")) readModelData(o["modelData"], n);
    if (o.contains("material")) {
        if (!o["material"].is_string()) throw BadLayout{"\"material\" must be text"};
        n.material = o["material"].get<std::string>();
        n.hasMaterial = true;
    }
    if (o.contains("InstantiateProp")) {
        const json& p = o["InstantiateProp"];
        const bool number =
            p.is_number_integer() && p.get<int64_t>() >= INT32_MIN && p.get<int64_t>() <= INT32_MAX;
        if (!number && !p.is_string())
            throw BadLayout{"\"InstantiateProp\" must be a prop number or name"};
        n.prop = &p;
    }
    if (o.contains("children")) {
        if (!o["children"].is_array()) throw BadLayout{"\"children\" must be an array"};
        // The path is cut back to this length after each child that reads well. When a child
        // throws, the cut is skipped and the path still names the failing object, such as
        // "/yard/cone".
        const size_t keep = path.size();
        for (const auto& c : o["children"]) {
            n.children.push_back(readNode(c, path));
            path.resize(keep);
        }
    }
    return n;
}

// Must run inside construct: components are added first and filled afterwards, and InstantiateProp
// reads its prop when it wakes. The parent is created before its children because they need it to
// attach to.
void place(platform::Engine& engine, const Node& n, platform::GameObject* parent,
           platform::GameObject*& out) {
    auto& o = engine.createObject(n.name, parent);
    o.setLocalPose(n.pose);
    if (n.hasModel) {
        auto& md = o.addComponent<modelData>();
        md.modelNumber = n.modelNumber;
        md.modelName = n.modelName;
        md.getChilds = n.getChilds;
    }
    if (n.hasMaterial) o.addComponent<MeshMaterials>().names = {n.material};
    if (n.prop) {
        auto& ip = o.addComponent<InstantiateProp>();
        const gameProps* p = n.prop->is_string()
                                 ? scriptablePropsDAta::LoadProp(n.prop->get<std::string>())
                                 : scriptablePropsDAta::LoadProp(n.prop->get<int32_t>());
        // A prop the catalogue does not find is no error here; the component stays without one and
        // spawns nothing.
        if (p) ip.prop = *p;
    }
    for (const auto& c : n.children) {
        // Only the root is wanted by the caller, so the children's results are dropped.
        platform::GameObject* ignored = nullptr;
        place(engine, c, &o, ignored);
    }
    out = &o;
}

}  // namespace

LayoutReader::Result LayoutReader::build(platform::Engine& engine, const json& layout,
                                         const std::string& source) {
    std::string path;
    Node root;
    try {
        root = readNode(layout, path);
    } catch (const BadLayout& bad) {
        // The path is empty when the root itself fails before its name is read; the word "layout"
        // then takes its place.
        return {nullptr, source + ": " + (path.empty() ? "layout" : path) + ": " + bad.why};
    }
    Result r;
    engine.construct([&] { place(engine, root, nullptr, r.root); });
    return r;
}

LayoutReader::Result LayoutReader::read(platform::Engine& engine,
                                        const std::filesystem::path& file) {
    // Each layout object takes two levels of nesting ("children" array + object).
    auto text = platform::JsonFile::read(file, platform::JsonFile::defaultMaxBytes, 2 * 32 + 4);
    if (!text.json) return {nullptr, text.error};
    return build(engine, *text.json, file.string());
}

}  // namespace parkline
