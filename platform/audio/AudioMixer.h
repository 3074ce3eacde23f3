// Mixes the engine's audio sources: each source that was started gets a
// voice (restarted by every play()), looping or not, mixed at its volume and
// pitch (pitch also changes speed, as an engine's RPM does). Clips come from
// the synthesised sound bank. It needs no sound card: headless runs and tests
// track the same voices; a window's AudioDevice calls mix() from its thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource;
class Engine;

class AudioMixer : public EngineSystem {
public:
    struct Options {
        int sampleRate = 44100;
    };
    AudioMixer(Engine& engine, Options options);
    ~AudioMixer() override;

    const SoundBank& bank() const { return *bank_; }
    int sampleRate() const { return options_.sampleRate; }
    // All output, 0..1.
    float masterVolume = 1.0f;

    // Picks up started, stopped and changed sources; ends sources whose clip
    // finished. Runs after the frame's updates.
    void lateFrame() override;
    void objectDestroyed(GameObject& object) override;
    void sceneLoaded() override;

    // Mixes `frames` interleaved stereo frames into `out` (overwritten).
    void mix(float* out, int frames);
    int voiceCount() const;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // in clip samples
        float volume = 1, pitch = 1;
        bool loop = false;
        bool finished = false;
    };
    struct Tracked {
        Ref<AudioSource> source;
        uint32_t plays = 0;
        std::shared_ptr<Voice> voice;
    };
    void track(AudioSource& s);

    Engine* engine_;
    Options options_;
    std::unique_ptr<SoundBank> bank_;
    mutable std::mutex mutex_;  // guards voices_ against the device thread
    std::vector<std::shared_ptr<Voice>> voices_;
    std::map<const AudioSource*, Tracked> tracked_;
    std::set<std::string> warned_;
};

}  // namespace platform
