/*
 * Builds the loop by summing many short synthesised voices into one zeroed buffer. compose() goes
 * bar by bar through chords, bass, drums and arpeggio, then lays the tune on top and finally
 * scales the result down if it is too loud. The parts are written through add(), which handles the
 * wrap at the end. Snare and hi-hat draw from one running noise seed, so the result repeats
 * exactly, but reordering the noise voices changes their samples.
 */
#include "platform/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/Synth.h"

namespace platform {
namespace {

struct Note {
    double beat;   // from the start of the loop
    double beats;  // length
    int midi;
};

// The lead tune, two four-bar phrases (bar b starts at beat 4b).
constexpr Note kTune[] = {
    {0, 1, 76},  {1, 0.5, 74},  {1.5, 0.5, 72},  {2, 1, 74},      {3, 1, 76},       // C
    {4, 1, 74},  {5, 1, 71},    {6, 1, 67},      {7, 1, 71},                        // G
    {8, 1, 72},  {9, 1, 76},    {10, 1.5, 81},   {11.5, 0.5, 79},                   // Am
    {12, 1, 77}, {13, 1, 76},   {14, 2, 72},                                        // F
    {16, 1, 79}, {17, 0.5, 76}, {17.5, 0.5, 79}, {18, 1, 84},     {19, 1, 79},      // C
    {20, 1, 83}, {21, 0.5, 81}, {21.5, 0.5, 79}, {22, 2, 74},                       // G
    {24, 1, 76}, {25, 1, 72},   {26, 1, 69},     {27, 1, 72},                       // Am
    {28, 1, 69}, {29, 1, 72},   {30, 1, 77},     {31, 0.5, 76},   {31.5, 0.5, 74},  // F
};

// Chord tones above each root: major or minor triad.
std::array<int, 3> chord(int root) {
    // Only root 45 gets the minor third: 45 gives 57, 60, 64 while 48 gives 60, 64, 67. Another
    // minor root in kRoots must be added here too.
    const bool minor = root == 45;
    return {root + 12, root + 12 + (minor ? 3 : 4), root + 19};
}

// Adds a sound of `length` seconds at `start`, wrapping round the loop.
template <class Voice>
void add(std::vector<float>& out, int rate, double start, double length, Voice voice) {
    const size_t n = out.size();
    const size_t first = size_t(std::llround(start * rate));
    const size_t count = size_t(length * rate);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Adds rather than assigns, since parts overlap. The last tune note rings 0.25 s past the
        // end, and the modulo puts that tail on the loop's first 0.25 s.
        out[(first + i) % n] += float(voice(t));
    }
}

}  // namespace

double MusicTrack::hz(int midi) {
    // Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

AudioClip MusicTrack::compose(int rate) {
    AudioClip c;
    c.name = "music";
    c.sampleRate = rate;
    c.loopable = true;
    // 32 beats of 60/112 s are about 17.14 s, which is 756000 samples at 44100 Hz.
    c.samples.assign(size_t(std::llround(seconds() * rate)), 0.0f);
    auto& s = c.samples;
    const double beat = beatSeconds(), bar = kBeatsPerBar * beat;
    uint32_t seed = 5;
    auto noise = [&seed] { return Synth::noise(seed); };
    for (int b = 0; b < kBars; ++b) {
        const double at = b * bar;
        const double root = hz(kRoots[size_t(b)]);
        const auto tones = chord(kRoots[size_t(b)]);
        // Held chord, swelling in and out over the bar.
        for (int m : tones)
            add(s, rate, at, bar, [f = hz(m), bar](double t) {
                // Half a sine cycle spans the bar, so each chord starts and ends at zero and the
                // change of chord does not click.
                return 0.045 * Synth::tone(t, f) * std::sin(Synth::kPi * t / bar);
            });
        for (int q = 0; q < kBeatsPerBar; ++q) {
            const double t0 = at + q * beat;
            add(s, rate, t0, beat, [root](double t) {
                return 0.26 * Synth::buzz(t, root) * Synth::envelope(t, 0.01, 0.3);
            });
            // Kick on 1 and 3, snare on 2 and 4.
            if (q % 2 == 0)
                add(s, rate, t0, 0.2, [](double t) {
                    // The frequency argument drops from 120 Hz towards 50 Hz, passing about 76 Hz
                    // after 0.03 s, which gives the thump.
                    return 0.5 * Synth::tone(t, 50 + 70 * std::exp(-t / 0.03)) *
                           Synth::envelope(t, 0.002, 0.08);
                });
            else
                add(s, rate, t0, 0.2, [&noise](double t) {
                    return 0.16 * noise() * Synth::envelope(t, 0.001, 0.05);
                });
        }
        for (int e = 0; e < 2 * kBeatsPerBar; ++e) {
            const double t0 = at + e * beat / 2;
            // Eighth notes cycle through the three chord tones, the second half of the bar an
            // octave up: tones 0, 1, 2, 0, then 1, 2, 0, 1 raised.
            const double f = hz(tones[size_t(e % 3)] + (e >= 4 ? 12 : 0));
            add(s, rate, t0, 0.3, [f](double t) {
                return 0.07 * Synth::buzz(t, f) * Synth::envelope(t, 0.003, 0.08);
            });
            add(s, rate, t0, 0.05,
                [&noise](double t) { return 0.04 * noise() * Synth::envelope(t, 0.001, 0.015); });
        }
    }
    for (const Note& n : kTune) {
        const double length = n.beats * beat;
        add(s, rate, n.beat * beat, length + 0.25, [f = hz(n.midi), length](double t) {
            // Full level for the written length, then a fade; the extra 0.25 s lets it fall to
            // about 1.5% before the voice is cut off.
            const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.06);
            return 0.13 * (Synth::tone(t, f) + 0.3 * Synth::tone(t, 2 * f)) *
                   std::min(1.0, t / 0.015) * (0.65 + 0.35 * std::exp(-t / 0.2)) * release;
        });
    }
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    // Only ever turns the mix down: a peak of 1.2 scales every sample by 0.75, keeping the balance
    // between parts.
    if (peak > 0.9f)
        for (float& v : s)
            v *= 0.9f / peak;
    return c;
}

}  // namespace platform
