// Draws a shared mesh with a shared material at its object's pose. Disabling
// the component or hiding the object stops the drawing.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshView : public Component {
public:
    MeshView() = default;
    MeshView(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    std::string_view className() const override { return "MeshView"; }

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
    // Drawn only at graphics quality levels from minQuality to maxQuality
    // (small details only high, stand-ins such as blob shadows only low).
    int minQuality = 0;
    int maxQuality = 5;

    // This view's own copy of its material, made on first use, so one object
    // can be recoloured without touching the others.
    Material& ownMaterial();

private:
    bool ownsMaterial_ = false;
};

}  // namespace platform
