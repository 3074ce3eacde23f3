/*
 * Checks the sound path from the made-up clips to the mixed output, without a device. Tests set up
 * AudioSource components, run a frame so the mixer can see them, then pull samples and judge them
 * by loudness, voice count or frequency. Because the test does the pulling, a sound moves on by
 * the samples mixed and hardly depends on how long the test takes. The music check leaves the
 * mixer out and measures the composed samples directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicTrack.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Root mean square of the samples, summed in double so that long clips keep their precision. An
// empty list counts as silence instead of dividing by zero.
float loudness(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// A mixer without a sound card: the test pulls the mixed samples itself.
struct AudioFixture : ::testing::Test {
    TestEngine t;
    AudioMixer* mixer = nullptr;
    void SetUp() override {
        mixer = &t.engine.addSystem<AudioMixer>(t.engine, AudioMixer::Options{});
    }
    AudioSource& source(const char* clip) {
        auto& a = t.engine.createObject(clip).addComponent<AudioSource>();
        a.clip = clip;
        return a;
    }
    // One frame of the game, then `seconds` of mixed sound.
    std::vector<float> frameThenMix(double seconds) {
        // The frame comes first so that a play, a volume or a hidden object set by the test can
        // reach the mixer before it mixes.
        t.frames(1);
        // Two channels are interleaved, and mix counts pairs: 0.1 s is 8820 floats but 4410
        // frames.
        std::vector<float> out(size_t(seconds * 44100) * 2);
        mixer->mix(out.data(), int(out.size() / 2));
        return out;
    }
};

}  // namespace

TEST_F(AudioFixture, EveryClipIsSynthesisedAndAudible) {
    const auto names = mixer->bank().names();
    for (const char* n :
         {"engine", "beep", "chime", "crash", "coin", "fail", "startbeep", "startgo", "startlights",
          "music", "startingSound", "complete", "parked", "coinAudio", "Crash"}) {
        const AudioClip* c = mixer->bank().find(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_GT(c->seconds(), 0.04) << n;
        EXPECT_GT(loudness(c->samples), 0.02f) << n;
        // The assertion form ends the test at the first sample out of range; a plain expectation
        // could report thousands.
        for (float v : c->samples)
            ASSERT_LE(std::abs(v), 1.0f) << n;
    }
    // Loops end where they begin.
    for (const char* n : {"engine", "music"}) {
        // Both names passed the null check in the list above. A jump between the last and the
        // first sample would be heard as a click on every round.
        const AudioClip& c = *mixer->bank().find(n);
        EXPECT_TRUE(c.loopable);
        EXPECT_LT(std::abs(c.samples.back() - c.samples.front()), 0.05f) << n;
    }
}

TEST_F(AudioFixture, PlayedSourcesSoundAtTheirVolumeUntilStopped) {
    AudioSource& a = source("engine");
    // Looping keeps the sound going through all the mixes below, so silence cannot come from the
    // clip running out.
    a.loop = true;
    EXPECT_EQ(loudness(frameThenMix(0.1)), 0.0f);  // not started yet
    a.play();
    const float full = loudness(frameThenMix(0.2));
    EXPECT_GT(full, 0.05f);
    a.volume = 0.25f;
    // The ratio to the full loudness is compared, which makes the check independent of how loud
    // the clip itself is.
    EXPECT_NEAR(loudness(frameThenMix(0.2)) / full, 0.25f, 0.05f);
    a.volume = 0;
    EXPECT_EQ(loudness(frameThenMix(0.1)), 0.0f);
    // Back to full volume first, so that only hiding the object can explain the silence. The voice
    // count then shows that the voice is gone and not just muted.
    a.volume = 1;
    a.object().setActive(false);  // a hidden source falls silent
    EXPECT_EQ(loudness(frameThenMix(0.1)), 0.0f);
    EXPECT_EQ(mixer->voiceCount(), 0);
}

TEST_F(AudioFixture, OneShotEndsItsSourceAndPitchSetsItsSpeed) {
    AudioSource& a = source("coin");
    const double length = mixer->bank().find("coin")->seconds();
    a.play();
    // 0.9 of the length leaves the source playing, and 0.2 more makes 1.1 and ends it. The extra
    // frame after each mix lets the source learn what the mixer has reached.
    frameThenMix(length * 0.9);
    t.frames(1);
    EXPECT_TRUE(a.playing());
    frameThenMix(length * 0.2);
    t.frames(1);
    EXPECT_FALSE(a.playing());
    // Twice the pitch: over in half the time.
    a.pitch = 2;
    a.play();
    // At normal pitch 0.55 of the length would still be playing; at double pitch the clip is over
    // after 0.5.
    frameThenMix(length * 0.55);
    t.frames(1);
    EXPECT_FALSE(a.playing());
}

TEST_F(AudioFixture, PlayRestartsTheSourcesSoundAndSourcesMix) {
    AudioSource& a = source("music");
    AudioSource& b = source("engine");
    a.loop = b.loop = true;
    a.play();
    b.play();
    t.frames(1);
    EXPECT_EQ(mixer->voiceCount(), 2);
    a.play();  // restart, not a second voice
    t.frames(1);
    EXPECT_EQ(mixer->voiceCount(), 2);
    t.engine.destroy(b.object());
    // Destruction waits for the end of the first frame, so a second one gives the mixer time to
    // drop the voice.
    t.frames(2);
    EXPECT_EQ(mixer->voiceCount(), 1);
}

namespace {

// Power of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<float>& s, size_t from, size_t count, double hz, int rate) {
    // The recurrence keeps only its last two values and needs no full transform. The result is not
    // scaled by the count, so only stretches of equal length may be compared, and from + count
    // must not pass the end of the samples.
    const double w = 2 * 3.14159265358979323846 * hz / rate;
    const double k = 2 * std::cos(w);
    double a = 0, b = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double v = s[i] + k * a - b;
        b = a;
        a = v;
    }
    return a * a + b * b - k * a * b;
}

}  // namespace

TEST(MusicTrack, EachBarSoundsItsChordNotOneTone) {
    const platform::AudioClip c = platform::MusicTrack::compose(22050);
    ASSERT_NEAR(c.seconds(), platform::MusicTrack::seconds(), 1e-3);
    // Rounded down, so the last bar's stretch stays inside the samples.
    const size_t bar = c.samples.size() / platform::MusicTrack::kBars;
    for (int b = 0; b < platform::MusicTrack::kBars; ++b) {
        // Strength of each pitch class over five octaves.
        std::array<double, 12> chroma{};
        // 60 notes, each pitch class five times: 36, 48, 60, 72 and 84 all add to class 0. Summing
        // the octaves finds a chord note wherever it is played.
        for (int midi = 36; midi < 96; ++midi)
            chroma[size_t(midi % 12)] += power(c.samples, size_t(b) * bar, bar,
                                               platform::MusicTrack::hz(midi), c.sampleRate);
        std::array<int, 12> order{};
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int x, int y) { return chroma[size_t(x)] > chroma[size_t(y)]; });
        const int root = platform::MusicTrack::kRoots[size_t(b)] % 12;
        // The root needs to be among the three strongest classes, not the strongest, since other
        // notes of the chord or the melody may outweigh it.
        EXPECT_TRUE(std::find(order.begin(), order.begin() + 3, root) != order.begin() + 3)
            << "bar " << b << ": root " << root << " not among the strongest, top " << order[0];
    }
}
