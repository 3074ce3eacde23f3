/*
 * Keeps the scene tree consistent while objects are hidden, moved between parents, posed and given
 * components. Each object is owned by its parent's child list or the engine's root list; the
 * parent link is a plain pointer. The active state is cached per object and pushed down the tree
 * on a change, whereas a world pose is rebuilt through the parents on every read.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), id_(engine.nextObjectId()), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActiveInTree();
}

void GameObject::setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void GameObject::refreshActiveInTree() {
    // An unchanged result ends the walk, since children depend on this object only through the
    // cached flag.
    const bool now = activeSelf_ && (!parent_ || parent_->activeInTree_);
    if (now == activeInTree_) return;
    // Stored before the walk, because each child reads its parent's flag to work out its own.
    activeInTree_ = now;
    // Copies: a hook may add components or children while we walk.
    forEachOfCopy(components_, [this](Component& c) { engine_->refresh(c); });
    forEachOfCopy(children_, [](GameObject& ch) { ch.refreshActiveInTree(); });
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A loop in the tree would make worldPose() recurse without end.
    if (parent == this || (parent && parent->isDescendantOf(*this))) {
        Log::error("Cannot put object \"" + name_ + "\" under its own descendant \"" +
                   parent->name() + "\"");
        return;
    }
    // Must be read while the old parent still applies.
    const Pose world = worldPose();
    // Holds ownership between the two lists; otherwise the erase could destroy this object midway.
    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        self = *it;
        sib.erase(it);
    } else {
        self = engine_->releaseRoot(*this);
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(std::move(self));
    else
        engine_->adoptRoot(std::move(self));
    if (keepWorldPose) setWorldPose(world);
    // The new parent may be hidden while the old one was shown, or the reverse.
    refreshActiveInTree();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& ch : children_)
        if (ch->name_ == name) return ch.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    for (const auto& ch : children_) {
        if (ch->name_ == name) return ch.get();
        if (GameObject* d = ch->findDescendant(name)) return d;
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void GameObject::bumpPose() {
    // Children's counts stay as they are, even though their world poses move too.
    ++poseVersion_;
}

void GameObject::setLocalPose(const Pose& p) {
    local_ = p;
    bumpPose();
}
void GameObject::setLocalPosition(const glm::vec3& p) {
    local_.position = p;
    bumpPose();
}
void GameObject::setLocalRotation(const glm::quat& q) {
    local_.rotation = q;
    bumpPose();
}
void GameObject::setLocalScale(const glm::vec3& s) {
    local_.scale = s;
    bumpPose();
}

Pose GameObject::worldPose() const {
    return parent_ ? parent_->worldPose() * local_ : local_;
}

void GameObject::setWorldPose(const Pose& p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    local_ = parent_ ? p.relativeTo(parent_->worldPose()) : p;
    bumpPose();
}

void GameObject::setPosition(const glm::vec3& p) {
    Pose w = worldPose();
    w.position = p;
    setWorldPose(w);
}

void GameObject::setRotation(const glm::quat& q) {
    Pose w = worldPose();
    w.rotation = q;
    setWorldPose(w);
}

void GameObject::attach(std::shared_ptr<Component> c) {
    Component& added = *c;
    // The owner is set before the engine is handed the component.
    added.object_ = this;
    // Room for the few components an object usually carries, in one block.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    engine_->registerComponent(added);
    engine_->refresh(added);
}

}  // namespace platform
