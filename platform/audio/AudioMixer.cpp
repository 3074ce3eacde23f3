/*
 * Bridges scene sources, which count their plays, and the device thread, which turns voices into
 * samples. Once a frame lateFrame() walks the scene and track() brings each source's voice in line
 * with it; mix() advances those voices under the same mutex. A voice is shared between its Tracked
 * record and voices_, and its `finished` flag carries the news both ways: mix() sets it when a
 * one-shot runs out, the frame side sets it to silence a voice.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace platform {

AudioMixer::AudioMixer(Engine& engine, Options options)
    : engine_(&engine), options_(options), bank_(SoundBank::standard()) {}

AudioMixer::~AudioMixer() = default;

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void AudioMixer::track(AudioSource& s) {
    auto [it, fresh] = tracked_.try_emplace(&s);
    Tracked& t = it->second;
    // The map is keyed by address, so a mismatch with the stored Ref means another source now
    // lives there and its record starts over.
    if (fresh || t.source.get() != &s) t = Tracked{s.ref<AudioSource>(), 0, nullptr};
    const bool wantsVoice = s.playing() && s.activeAndEnabled();
    if (s.playCount() != t.plays && wantsVoice) {
        // play() restarts the source's sound.
        t.plays = s.playCount();
        const AudioClip* clip = bank_->find(s.clip);
        if (!clip && !s.clip.empty() && warned_.insert(s.clip).second)
            Log::warning("Sound '" + s.clip + "' (on '" + s.object().name() +
                         "') is unknown; it stays silent");
        if (t.voice) t.voice->finished = true;
        t.voice = clip ? std::make_shared<Voice>() : nullptr;
        if (t.voice) {
            t.voice->clip = clip;
            voices_.push_back(t.voice);
        }
    }
    // Also marks plays that got no voice as seen: play() followed by stop() within one frame
    // starts nothing later, and two plays in one frame start one voice.
    t.plays = s.playCount();
    if (!t.voice) return;
    if (!wantsVoice) t.voice->finished = true;
    t.voice->volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    t.voice->pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.05f, 4.0f) : 1.0f;
    t.voice->loop = s.loop;
    // A one-shot that played to its end leaves its source stopped.
    if (t.voice->finished) {
        if (s.playing() && !s.loop) s.stop();
        t.voice.reset();
    }
}

void AudioMixer::lateFrame() {
    std::vector<AudioSource*> sources;
    for (const auto& r : engine_->roots())
        r->collectInChildren(sources, true);
    // The scene walk comes before the lock, so mix() waits only for the bookkeeping.
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources)
        if (!s->destroyed()) track(*s);
    // Sources that went away take their voices with them.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.source.get()) {
            ++it;
            continue;
        }
        if (it->second.voice) it->second.voice->finished = true;
        it = tracked_.erase(it);
    }
    std::erase_if(voices_, [](const std::shared_ptr<Voice>& v) { return v->finished; });
}

void AudioMixer::objectDestroyed(GameObject& object) {
    std::vector<AudioSource*> sources;
    object.collectInChildren(sources, true);
    std::lock_guard lock(mutex_);
    // Flagged voices fall silent at once but stay in voices_, and in voiceCount(), until the next
    // lateFrame().
    for (AudioSource* s : sources) {
        auto it = tracked_.find(s);
        if (it == tracked_.end()) continue;
        if (it->second.voice) it->second.voice->finished = true;
        tracked_.erase(it);
    }
}

void AudioMixer::sceneLoaded() {
    std::lock_guard lock(mutex_);
    for (auto it = tracked_.begin(); it != tracked_.end();)
        it = it->second.source.get() ? std::next(it) : tracked_.erase(it);
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (const auto& v : voices_) {
        if (v->finished || !v->clip || v->clip->samples.empty()) continue;
        const std::vector<float>& s = v->clip->samples;
        // Clip samples to advance per output frame: pitch 2 with a 44100 Hz clip and 22050 Hz
        // output gives 4.
        const double step = v->pitch * double(v->clip->sampleRate) / options_.sampleRate;
        const float gain = v->volume * masterVolume;
        const auto n = double(s.size());
        for (int i = 0; i < frames; ++i) {
            if (v->position >= n) {
                if (!v->loop) {
                    v->finished = true;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: with 100 samples, position 100.5
                // becomes 0.5.
                v->position = std::fmod(v->position, n);
            }
            const auto a = size_t(v->position);
            // The neighbour to blend with: past the last sample, a loop uses sample 0 and a
            // one-shot repeats its last.
            const size_t b = a + 1 < s.size() ? a + 1 : (v->loop ? 0 : a);
            const float f = float(v->position - double(a));
            const float sample = (s[a] + (s[b] - s[a]) * f) * gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            v->position += step;
        }
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
