/*
 * Follows Target and, when a collider enters, swaps the materials of the meshes under its object
 * for fadingmat, remembering the old ones so that the matching exit can put them back. The lists
 * colliders and materials run in parallel: entry appends to both, while exit restores from
 * materials and then erases from both. Both handlers drop entries with destroyed colliders before
 * they look anything up, so an index found afterwards stays valid until the entry is erased.
 */
#include "play/fadingobject.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/render/MeshView.h"
#include "play/GameplayManager.h"

namespace parkline {

namespace {
bool gone(const platform::Collider* col) {
    return !col || col->destroyed() || col->object().destroyed();
}
}  // namespace

void fadingobject::awake() {
    object().setParent(nullptr);
    exposeField("colliders",
                [this] { return platform::FieldValue(static_cast<int64_t>(colliders.size())); });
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
    // Runs from the back because erase() shifts later entries down; a forward loop would skip the
    // entry after each removal.
    for (size_t i = colliders.size(); i-- > 0;)
        if (gone(colliders[i].get())) erase(i);
}

bool fadingobject::faded(const platform::MeshView* mesh) const {
    return std::any_of(materials.begin(), materials.end(), [&](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const OwnMaterial& m) { return m.mesh.get() == mesh; });
    });
}

std::vector<fadingobject::OwnMaterial> fadingobject::meshesOf(const platform::Collider& col) const {
    std::vector<platform::MeshView*> meshes;
    col.object().collectInChildren(meshes);
    std::vector<OwnMaterial> out;
    // A mesh another listed collider already faded keeps its remembered material.
    for (auto* m : meshes)
        if (!faded(m)) out.push_back({m->ref<platform::MeshView>(), m->material});
    return out;
}

void fadingobject::onTriggerEnter(const platform::Contact& c) {
    if (!c.other || c.otherTag == "ignore" || c.otherTag == "coins") return;
    dropDestroyed();
    if (indexOf(c.other) >= 0) return;
    const GameplayManager* g = gm.get();
    // With no hits left nothing new is faded, but entries made earlier are still restored on exit.
    if (!g || g->crash <= 0 || gone(c.other)) return;
    // The player's own car is what the camera looks at: never see-through.
    if (const platform::GameObject* car = g->currentVehicle.get();
        car && (&c.other->object() == car || c.other->object().isDescendantOf(*car)))
        return;
    std::vector<OwnMaterial> own = meshesOf(*c.other);
    // Happens for an object without meshes, or when a listed collider on a parent object has
    // already faded them all; the collider is then not listed.
    if (own.empty()) return;
    for (auto& m : own)
        m.mesh.get()->material = fadingmat;
    colliders.push_back(c.other->ref<platform::Collider>());
    materials.push_back(std::move(own));
}

void fadingobject::onTriggerExit(const platform::Contact& c) {
    if (c.otherTag == "ignore") return;
    dropDestroyed();
    const int i = indexOf(c.other);
    // A collider that was never listed, such as a coin or the player's car, has nothing to
    // restore.
    if (i < 0) return;
    for (const OwnMaterial& m : materials[static_cast<size_t>(i)])
        if (auto* mesh = m.mesh.get()) mesh->material = m.material;
    // Comes last because it discards the remembered materials that the loop above reads.
    erase(static_cast<size_t>(i));
}

}  // namespace parkline
