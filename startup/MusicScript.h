// The background music object kept across scenes. The first one created
// becomes the instance and survives every scene load; a later scene's own
// copy destroys its whole object at once. Scenes ask Instance() and change
// the music only when it exists.
#pragma once

#include <string>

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
    // The same; when there is none yet, the first MusicScript among the
    // loaded objects (shown or not) becomes it and is kept across scenes.
    static MusicScript* Instance(platform::Engine& engine);

    // The source that plays the music (on the same object), if any.
    platform::AudioSource* source() const { return object().getComponent<platform::AudioSource>(); }

    // Silences or restores the music by the "music" setting (1 off). A
    // scene's controller may set its own playing volume afterwards; this
    // only keeps an "off" silent and an "on" audible.
    void applyStoredSetting();

    // Claims the instance (or destroys this later copy).
    void awake() override;
    // Starts the music, looping, at the stored setting.
    void start() override;
    // Re-applies the stored setting before the next scene starts, so scenes
    // whose controllers do not touch the music honour it too.
    void sceneUnloading() override;

private:
    bool claimed_ = false;
    float playingVolume_ = 1.0f;  // the source's volume as the content set it
    std::string bornIn_;          // the scene that created this object
};

}  // namespace parkline
