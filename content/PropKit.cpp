/*
 * Builds scene parts as child objects that take their mesh and material from two caches kept for
 * the whole run. boxPart derives a key from the size and hands over to part, which combines
 * anchor, mesh and material. Since parts share what they get, editing one part's mesh or material
 * changes the others that use it. Parts have no collider until solid or trigger adds one.
 */
#include "content/PropKit.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshView.h"

namespace parkline {

// make runs only when the key is new, so the key has to name everything that shapes the mesh. If
// make throws, the slot stays empty and the next call tries again.
std::shared_ptr<platform::Mesh> PropKit::mesh(const std::string& key,
                                              const std::function<platform::Mesh()>& make) {
    static std::map<std::string, std::shared_ptr<platform::Mesh>> cache;
    auto& slot = cache[key];
    if (!slot) {
        slot = std::make_shared<platform::Mesh>(make());
        slot->name = key;
        slot->updateBounds();
    }
    return slot;
}

// The name alone is the key: the colour counts on first use and is ignored afterwards, so a
// different colour needs a different name.
std::shared_ptr<platform::Material> PropKit::material(const std::string& name,
                                                      const glm::vec4& colour) {
    static std::map<std::string, std::shared_ptr<platform::Material>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_shared<platform::Material>(name, colour);
    return slot;
}

platform::GameObject& PropKit::part(platform::GameObject& parent, const std::string& name,
                                    const glm::vec3& at, const std::string& meshKey,
                                    const std::function<platform::Mesh()>& make,
                                    const std::string& materialName, const glm::vec4& colour) {
    auto& o = anchor(parent, name, at);
    o.addComponent<platform::MeshView>(mesh(meshKey, make), material(materialName, colour));
    return o;
}

platform::GameObject& PropKit::boxPart(platform::GameObject& parent, const std::string& name,
                                       const glm::vec3& at, const glm::vec3& size,
                                       const std::string& materialName, const glm::vec4& colour) {
    // to_string writes six decimals, as in "box 0.500000x0.300000x1.800000", so sizes that differ
    // by less than that share one mesh.
    const std::string key = "box " + std::to_string(size.x) + "x" + std::to_string(size.y) + "x" +
                            std::to_string(size.z);
    return part(
        parent, name, at, key, [size] { return platform::MeshBuilder::box(size); }, materialName,
        colour);
}

void PropKit::solid(platform::GameObject& o, const glm::vec3& center, const glm::vec3& size) {
    auto& box = o.addComponent<platform::BoxCollider>();
    box.setCenter(center);
    box.setSize(size);
}

void PropKit::trigger(platform::GameObject& o, const glm::vec3& center, const glm::vec3& size,
                      const std::string& tag) {
    auto& box = o.addComponent<platform::BoxCollider>();
    box.setCenter(center);
    box.setSize(size);
    box.setTrigger(true);
    o.setTag(tag);
}

platform::GameObject& PropKit::anchor(platform::GameObject& parent, const std::string& name,
                                      const glm::vec3& at) {
    auto& o = parent.engine().createObject(name, &parent);
    o.setLocalPosition(at);
    return o;
}

}  // namespace parkline
