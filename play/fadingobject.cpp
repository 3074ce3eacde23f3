#include "play/fadingobject.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshView.h"
#include "play/GameplayManager.h"

namespace parkline {

namespace {
platform::MeshView* meshOf(const platform::Collider* col) {
    if (!col || col->destroyed() || col->object().destroyed()) return nullptr;
    return col->object().getComponent<platform::MeshView>();
}
}  // namespace

void fadingobject::awake() {
    object().setParent(nullptr);
}

void fadingobject::update() {
    if (auto* t = Target.get()) {
        const platform::Pose p = t->worldPose();
        object().setPosition(p.position);
        object().setRotation(p.rotation);
    }
}

int fadingobject::indexOf(const platform::Collider* col) const {
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i].get() == col) return static_cast<int>(i);
    return -1;
}

void fadingobject::erase(size_t i) {
    colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < materials.size()) materials.erase(materials.begin() + static_cast<std::ptrdiff_t>(i));
}

void fadingobject::dropDestroyed() {
    for (size_t i = colliders.size(); i-- > 0;)
        if (!meshOf(colliders[i].get())) erase(i);
}

void fadingobject::onTriggerEnter(const platform::Contact& c) {
    if (!c.other || c.otherTag == "ignore" || c.otherTag == "coins") return;
    dropDestroyed();
    if (indexOf(c.other) >= 0) return;
    const GameplayManager* g = gm.get();
    if (!g || g->crash <= 0) return;
    platform::MeshView* mesh = meshOf(c.other);
    if (!mesh) return;
    colliders.push_back(c.other->ref<platform::Collider>());
    materials.push_back(mesh->material);
    mesh->material = fadingmat;
}

void fadingobject::onTriggerExit(const platform::Contact& c) {
    if (c.otherTag == "ignore") return;
    dropDestroyed();
    const int i = indexOf(c.other);
    if (i < 0) return;
    if (platform::MeshView* mesh = meshOf(c.other))
        mesh->material = materials[static_cast<size_t>(i)];
    erase(static_cast<size_t>(i));
}

}  // namespace parkline
