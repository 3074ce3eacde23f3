/*
 * Creates the objects that outlive a scene by running a fixed list of makers, in order, on the
 * engine it is given.
 */
#include "content/PersistentObjects.h"

#include "ads/AdObjects.h"
#include "platform/audio/AudioSource.h"
#include "startup/MusicScript.h"

namespace parkline {

const std::vector<PersistentObjects::Maker>& PersistentObjects::makers() {
    // A Maker is a plain function pointer, so a lambda in this list can't capture anything.
    static const std::vector<Maker> list = {
        music,
        [](platform::Engine& e) { AdObjects::ensure(e); },
    };
    return list;
}

void PersistentObjects::makeAll(platform::Engine& engine) {
    for (Maker make : makers())
        make(engine);
}

void PersistentObjects::music(platform::Engine& engine) {
    platform::GameObject& o = engine.createObject("MusicScript");
    auto& source = o.addComponent<platform::AudioSource>();
    source.clip = "music";
    source.volume = kMusicVolume;
    source.loop = true;
    o.addComponent<MusicScript>();
}

}  // namespace parkline
