// A node of the scene tree: name, tag, active flag, local pose under an
// optional parent, children and components. Objects are created, found and
// destroyed through the Engine; others refer to them by Ref<GameObject>.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Pose.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;

// The lists an object holds (children, components), kept in the block pool.
template <class T>
using SharedList = std::vector<std::shared_ptr<T>, PoolAllocator<std::shared_ptr<T>>>;

// Shared storage for T from the block pool (one block for the object and its
// count), or the general heap for types the pool cannot align.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
    if constexpr (alignof(T) <= BlockPool::kAlign)
        return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
    else
        return std::make_shared<T>(std::forward<Args>(args)...);
}

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return *engine_; }
    Ref<GameObject> ref() { return Ref<GameObject>(weak_from_this()); }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    // Showing and hiding. Active in the tree = this and every parent active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInTree() const { return activeInTree_; }
    void setActive(bool on);
    // The same through a handle: nothing once the object is gone.
    static void setActive(const Ref<GameObject>& o, bool on);
    // Marked for destruction at the end of this frame (or already gone).
    bool destroyed() const { return doomed_; }
    // Kept when another scene is loaded.
    bool survivesSceneLoad() const { return survives_; }

    // ---- Tree ----
    GameObject* parent() const { return parent_; }
    // Re-parents (nullptr = root). By default the world pose is kept.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    const SharedList<GameObject>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    // Direct child by name, active or not.
    GameObject* findChild(std::string_view name) const;
    // Depth-first search of the whole subtree (not this object), active or not.
    GameObject* findDescendant(std::string_view name) const;
    bool isDescendantOf(const GameObject& other) const;

    // ---- Pose ----
    const Pose& localPose() const { return local_; }
    void setLocalPose(const Pose& p);
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localPosition() const { return local_.position; }
    glm::quat localRotation() const { return local_.rotation; }
    glm::vec3 localScale() const { return local_.scale; }
    Pose worldPose() const;
    void setWorldPose(const Pose& p);
    glm::vec3 position() const { return worldPose().position; }
    glm::quat rotation() const { return worldPose().rotation; }
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    // Changes whenever this object's local pose is set; lets systems that
    // mirror the pose (physics) notice a move made by game code.
    uint32_t poseVersion() const { return poseVersion_; }

    // ---- Components ----
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = makePooled<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->framePhases_ = framePhasesOf<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    // This object first, then its subtree depth-first; inactive objects too
    // when `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInTree_) return;
        for (T* t : getComponents<T>())
            out.push_back(t);
        for (const auto& ch : children_)
            ch->collectInChildren(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const SharedList<Component>& components() const { return components_; }

private:
    friend class Engine;
    // A final class is matched by its exact type, cheaper than a cast
    // through the hierarchy (placing a level asks every prop for a few).
    template <class T>
    static T* componentCast(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // Calls fn on each element of a copy of the list (a hook may add to or
    // remove from the list meanwhile); short lists are copied on the stack.
    template <class T, class Fn>
    static void forEachOfCopy(const SharedList<T>& list, Fn&& fn) {
        constexpr size_t kOnStack = 8;
        const size_t n = list.size();
        if (n > kOnStack) {
            const auto copy = list;
            for (const auto& p : copy)
                fn(*p);
            return;
        }
        std::array<std::shared_ptr<T>, kOnStack> copy;
        for (size_t i = 0; i < n; ++i)
            copy[i] = list[i];
        for (size_t i = 0; i < n; ++i)
            fn(*copy[i]);
    }
    void attach(std::shared_ptr<Component> c);
    void refreshActiveInTree();
    void bumpPose();

    Engine* engine_;
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInTree_ = true;
    bool doomed_ = false;
    bool gone_ = false;          // its tree was destroyed (hooks ran)
    bool leavingRoots_ = false;  // destroyed root, about to leave the root list
    bool survives_ = false;
    GameObject* parent_ = nullptr;
    Pose local_;
    uint32_t poseVersion_ = 0;
    SharedList<GameObject> children_;
    SharedList<Component> components_;
};

}  // namespace platform
