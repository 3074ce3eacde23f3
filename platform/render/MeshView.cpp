/*
 * Clones the shared material before handing it out for changes, or makes one if none is set.
 */
#include "platform/render/MeshView.h"

namespace platform {

Material& MeshView::ownMaterial() {
    if (!material) {
        material = std::make_shared<Material>("own");
        ownsMaterial_ = true;
    }
    if (!ownsMaterial_) {
        material = material->clone();
        ownsMaterial_ = true;
    }
    return *material;
}

}  // namespace platform
