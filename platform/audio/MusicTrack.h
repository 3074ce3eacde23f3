// The game's background music, composed in code: eight bars at 112 beats a
// minute over C - G - A minor - F (twice), with bass, held chords, an
// arpeggio, a lead tune, kick, snare and hi-hat. Note tails that run past
// the end wrap round to the start, so the loop joins seamlessly.
#pragma once

#include <array>

#include "platform/audio/AudioClip.h"

namespace platform {

class MusicTrack {
public:
    static constexpr double kBeatsPerMinute = 112.0;
    static constexpr int kBars = 8;
    static constexpr int kBeatsPerBar = 4;
    // MIDI note of each bar's chord root, in order.
    static constexpr std::array<int, kBars> kRoots = {48, 43, 45, 41, 48, 43, 45, 41};

    static double beatSeconds() { return 60.0 / kBeatsPerMinute; }
    static double seconds() { return kBars * kBeatsPerBar * beatSeconds(); }
    static double hz(int midi);

    // The whole loop as a clip named "music".
    static AudioClip compose(int sampleRate);
};

}  // namespace platform
