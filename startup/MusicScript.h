// The background music object kept across scenes. Scenes ask Instance() and
// change the music only when it exists.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentInstance.h"

namespace parkline {

class MusicScript : public platform::Component {
public:
    std::string_view className() const override { return "MusicScript"; }

    // The music object, or nullptr when no scene created one.
    static MusicScript* Instance() { return platform::PersistentInstance<MusicScript>::instance(); }

    // The source that plays the music (on the same object), if any.
    platform::AudioSource* source() const { return object().getComponent<platform::AudioSource>(); }
};

}  // namespace parkline
