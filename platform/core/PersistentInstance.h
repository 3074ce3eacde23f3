// The "first one wins" rule of the game's persistent objects: the first
// instance created becomes the static instance and survives scene loads; a
// later copy (from a scene opened again) destroys its own object.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace platform {

template <class T>
class PersistentInstance {
public:
    // The surviving instance, or nullptr when there is none (yet, or any more).
    static T* instance() { return instance_.get(); }

    // Call from T::awake(). Returns false when `self` was a later copy and is
    // now being destroyed; the caller should return at once.
    static bool claim(T& self) {
        T* current = instance_.get();
        if (current && current != &self && !current->destroyed()) {
            self.engine().destroy(self.object());
            return false;
        }
        instance_ = self.template ref<T>();
        self.engine().keepAcrossScenes(self.object());
        return true;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace platform
