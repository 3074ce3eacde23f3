/*
 * Keeps one music object playing across scenes and makes its volume follow the stored setting.
 * awake() claims the instance, start() records the content's volume and starts playback, and
 * sceneUnloading() applies the setting again.
 */
#include "startup/MusicScript.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "state/Keys.h"

namespace parkline {

MusicScript* MusicScript::Instance(platform::Engine& engine) {
    if (MusicScript* m = Instance()) return m;
    MusicScript* found = engine.findComponent<MusicScript>(/*includeInactive=*/true);
    if (found && !found->destroyed() && platform::PersistentInstance<MusicScript>::claim(*found))
        return found;
    return nullptr;
}

void MusicScript::awake() {
    // A copy that fails the claim keeps claimed_ false, so its start() and sceneUnloading() do
    // nothing.
    if (!platform::PersistentInstance<MusicScript>::claim(*this)) return;
    claimed_ = true;
    bornIn_ = engine().activeScene();
    exposeField("bornIn", [this] { return platform::FieldValue(bornIn_); });
    exposeField("playing", [this] {
        const auto* s = source();
        return platform::FieldValue(s && s->playing());
    });
    exposeField("plays", [this] {
        const auto* s = source();
        return platform::FieldValue(int64_t(s ? s->playCount() : 0));
    });
    exposeField("volume", [this] {
        const auto* s = source();
        return platform::FieldValue(double(s ? s->volume : 0.0f));
    });
}

void MusicScript::applyStoredSetting() {
    platform::AudioSource* s = source();
    if (!s) return;
    const bool off = state::keys::Music.read(engine().prefs()) != 0;
    if (off)
        s->volume = 0.0f;
    else if (s->volume <= 0.0f)
        s->volume = playingVolume_;
}

void MusicScript::start() {
    if (!claimed_) return;
    platform::AudioSource* s = source();
    if (!s) return;
    // Must precede applyStoredSetting(), which may zero the volume and lose the value to restore
    // later.
    if (s->volume > 0.0f) playingVolume_ = s->volume;
    s->loop = true;
    applyStoredSetting();
    if (!s->playing()) s->play();
}

void MusicScript::sceneUnloading() {
    if (claimed_) applyStoredSetting();
}

}  // namespace parkline
