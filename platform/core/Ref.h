// Weak handle to an object or component: reads empty once its target is
// destroyed, so "if it still exists" is `if (auto* p = ref.get())`.
#pragma once

#include <memory>

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    // The target, or nullptr once it was destroyed (or never set).
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool empty() const { return ptr_.expired(); }
    void reset() { ptr_.reset(); }

    const std::weak_ptr<T>& weak() const { return ptr_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace platform
