// Small builders the object templates share: cached meshes and materials,
// visible parts, solid and trigger boxes, and named anchors.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace parkline {

class PropKit {
public:
    // Colours of materials several templates share ("lamp post", "cone", ...):
    // a shared material takes the colour it is first made with.
    static constexpr glm::vec4 steel{0.35f, 0.37f, 0.40f, 1};
    static constexpr glm::vec4 concrete{0.62f, 0.62f, 0.60f, 1};
    static constexpr glm::vec4 orange{0.95f, 0.45f, 0.05f, 1};

    // One mesh per key, built on first use and shared by every copy.
    static std::shared_ptr<platform::Mesh> mesh(const std::string& key,
                                                const std::function<platform::Mesh()>& make);
    // One material per name, shared; the colour is taken on first use.
    static std::shared_ptr<platform::Material> material(const std::string& name,
                                                        const glm::vec4& colour);

    // A child named `name` at `at` showing `meshKey` in `materialName`.
    static platform::GameObject& part(platform::GameObject& parent, const std::string& name,
                                      const glm::vec3& at, const std::string& meshKey,
                                      const std::function<platform::Mesh()>& make,
                                      const std::string& materialName, const glm::vec4& colour);
    // A visible box part of `size` centred at `at`.
    static platform::GameObject& boxPart(platform::GameObject& parent, const std::string& name,
                                         const glm::vec3& at, const glm::vec3& size,
                                         const std::string& materialName, const glm::vec4& colour);

    // A solid box collider on `o` (centre local to it). Without a rigid body
    // it is static scenery that follows its object when moved.
    static void solid(platform::GameObject& o, const glm::vec3& center, const glm::vec3& size);
    // A trigger box on `o`, tagged `tag` (the tag is the object's).
    static void trigger(platform::GameObject& o, const glm::vec3& center, const glm::vec3& size,
                        const std::string& tag);
    // An empty child at a local position.
    static platform::GameObject& anchor(platform::GameObject& parent, const std::string& name,
                                        const glm::vec3& at = glm::vec3(0.0f));
};

}  // namespace parkline
