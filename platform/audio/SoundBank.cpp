/*
 * Renders each sound by evaluating a function of time once per sample, then files it by name.
 * standard() adds the clips first and the aliases after them, an order it needs because an alias
 * to a name not yet present is dropped silently. An alias shares its target's clip object rather
 * than copying the samples. The bank owns the clips, and find() lends out plain pointers to them.
 */
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/audio/MusicTrack.h"
#include "platform/audio/Synth.h"

namespace platform {
namespace {

constexpr int kRate = SoundBank::kSampleRate;
constexpr auto noise = Synth::noise;
constexpr auto envelope = Synth::envelope;
constexpr auto tone = Synth::tone;
constexpr auto buzz = Synth::buzz;

// A clip of `seconds` from a function of time.
AudioClip clip(const char* name, double seconds, const std::function<double(double)>& f) {
    AudioClip c;
    c.name = name;
    // sampleRate keeps AudioClip's default, which equals kRate; if the two differed, clips would
    // play at the wrong speed and pitch.
    c.samples.resize(size_t(seconds * kRate));
    // Calls f in rising time order, exactly once per sample; crash() depends on this because its
    // function carries state.
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = float(std::clamp(f(double(i) / kRate), -1.0, 1.0));
    return c;
}

double bell(double t, double hz) {
    // The upper partials are not whole multiples of the base frequency, which gives the metallic
    // ring.
    return (tone(t, hz) + 0.35 * tone(t, 2.76 * hz) + 0.15 * tone(t, 5.4 * hz)) *
           envelope(t, 0.004, 0.35);
}

// Notes played one after another: {start, frequency} with a voice.
double notes(double t, std::initializer_list<std::pair<double, double>> ns,
             const std::function<double(double, double)>& voice) {
    double v = 0;
    // A note keeps sounding after the next one starts, each on its own clock. In the chime at t =
    // 0.30, the first three notes are heard at ages 0.30, 0.18 and 0.06, and the fourth is still
    // waiting.
    for (const auto& [start, hz] : ns)
        if (t >= start) v += voice(t - start, hz);
    return v;
}

AudioClip engineHum() {
    // Whole cycles in one second, so the loop joins seamlessly.
    AudioClip c = clip("engine", 1.0, [](double t) {
        // Pulses the loudness between 0.2 and 1.0, 28 times a second. A new frequency here must
        // also be a whole number of hertz, or the one-second loop clicks.
        const double firing = 0.6 + 0.4 * std::sin(2 * Synth::kPi * 28 * t);
        return 0.45 * firing *
               (0.6 * tone(t, 56) + 0.3 * tone(t, 112) + 0.18 * tone(t, 168) + 0.1 * tone(t, 224));
    });
    c.loopable = true;
    return c;
}

AudioClip crash() {
    uint32_t seed = 99;
    double low = 0;
    return clip("crash", 0.7, [&](double t) {
        // Each sample moves 18% of the way to the new noise value: under a steady input of 1, low
        // goes 0, 0.18, 0.3276. Both low and seed live outside the lambda so they carry over
        // between samples.
        low += (noise(seed) - low) * 0.18;  // low-passed noise: a dull bang
        return 1.6 * low * envelope(t, 0.002, 0.16) + 0.7 * tone(t, 55) * envelope(t, 0.002, 0.12);
    });
}

}  // namespace

std::unique_ptr<SoundBank> SoundBank::standard() {
    auto b = std::make_unique<SoundBank>();
    b->add(engineHum());
    b->add(crash());
    b->add(MusicTrack::compose(kRate));
    b->add(
        clip("beep", 0.18, [](double t) { return 0.5 * tone(t, 880) * envelope(t, 0.005, 0.06); }));
    b->add(clip("click", 0.05,
                [](double t) { return 0.4 * tone(t, 1800) * envelope(t, 0.001, 0.008); }));
    b->add(clip("startbeep", 0.3,
                [](double t) { return 0.5 * buzz(t, 660) * envelope(t, 0.005, 0.09); }));
    b->add(clip("startgo", 0.7,
                [](double t) { return 0.5 * buzz(t, 1320) * envelope(t, 0.005, 0.22); }));
    b->add(clip("coin", 0.45, [](double t) {
        return 0.35 * notes(t, {{0.0, 988}, {0.08, 1319}}, [](double u, double hz) {
                   // Decays gently for the first 0.08 s, which is when the second note enters,
                   // then steeply, so the first note gives way to it.
                   return buzz(u, hz) * envelope(u, 0.002, u < 0.08 ? 0.5 : 0.12);
               });
    }));
    b->add(clip("chime", 1.4, [](double t) {
        return 0.3 *
               notes(t, {{0.0, 1046.5}, {0.12, 1318.5}, {0.24, 1568.0}, {0.36, 2093.0}}, bell);
    }));
    b->add(clip("fail", 1.1, [](double t) {
        return 0.3 * notes(t, {{0.0, 440}, {0.25, 370}, {0.5, 311}}, [](double u, double hz) {
                   return buzz(u, hz) * envelope(u, 0.005, 0.2);
               });
    }));
    b->add(clip("horn", 0.5, [](double t) {
        // Ramps up over 10 ms and down over the last 50 ms. The 0.5 is the clip's length and must
        // change with it, or the end is cut off abruptly or turns silent early.
        return 0.3 * (buzz(t, 400) + buzz(t, 500)) * std::min(1.0, t / 0.01) *
               std::min(1.0, (0.5 - t) / 0.05);
    }));
    // The start lights: three beeps then the go tone.
    b->add(clip("startlights", 3.6, [](double t) {
        return 0.5 *
               notes(t, {{0.0, 660}, {1.0, 660}, {2.0, 660}, {3.0, 1320}}, [](double u, double hz) {
                   // The frequency tells the go tone from the beeps: 1320 Hz gets the long decay,
                   // 660 Hz the short one.
                   return buzz(u, hz) * envelope(u, 0.005, hz > 1000 ? 0.22 : 0.09);
               });
    }));
    // The gameplay scene's sources by their own names.
    b->alias("startingSound", "startlights");
    b->alias("complete", "chime");
    b->alias("parked", "chime");
    b->alias("coinAudio", "coin");
    b->alias("Crash", "crash");
    // The parking-jam scene's.
    b->alias("bumpSound", "horn");
    b->alias("leaveSound", "click");
    b->alias("completeSound", "chime");
    b->alias("signalSound", "startbeep");
    b->alias("signalSound2", "startgo");
    return b;
}

void SoundBank::add(AudioClip c) {
    // Copies the name before c is moved from. Adding a name again replaces its clip, but aliases
    // made earlier keep the old one.
    std::string name = c.name;
    clips_[name] = std::make_shared<AudioClip>(std::move(c));
}

void SoundBank::alias(const std::string& name, const std::string& target) {
    auto it = clips_.find(target);
    if (it != clips_.end()) clips_[name] = it->second;
}

const AudioClip* SoundBank::find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::names() const {
    // Aliases are listed too, in sorted order.
    std::vector<std::string> out;
    for (const auto& [n, c] : clips_)
        out.push_back(n);
    return out;
}

}  // namespace platform
