// See-through volume on the camera: follows an anchor and gives the scenery
// objects inside it a see-through material while hits remain, restoring each
// object's own materials when it leaves. An obstacle's look is every mesh of
// its collider's object and that object's children.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class Material;
class MeshView;
}  // namespace platform

namespace parkline {

class GameplayManager;

class fadingobject : public platform::Component {
public:
    std::string_view className() const override { return "fadingobject"; }

    // One faded mesh and the material it had.
    struct OwnMaterial {
        platform::Ref<platform::MeshView> mesh;
        std::shared_ptr<platform::Material> material;
    };

    platform::Ref<platform::GameObject> Target;
    // Made see-through, in order of entry; materials[i] belongs to colliders[i].
    std::vector<platform::Ref<platform::Collider>> colliders;
    std::shared_ptr<platform::Material> fadingmat;
    std::vector<std::vector<OwnMaterial>> materials;
    platform::Ref<GameplayManager> gm;

    // Detaches from its parent (it follows Target instead).
    void awake() override;
    // Follows Target only while enabled.
    void update() override;
    void onTriggerEnter(const platform::Contact& c) override;
    void onTriggerExit(const platform::Contact& c) override;

private:
    int indexOf(const platform::Collider* col) const;
    void erase(size_t i);
    // Entries whose collider is gone are dropped, never restored.
    void dropDestroyed();
    // The meshes of the collider's object and its children not faded yet.
    std::vector<OwnMaterial> meshesOf(const platform::Collider& col) const;
    bool faded(const platform::MeshView* mesh) const;
};

}  // namespace parkline
