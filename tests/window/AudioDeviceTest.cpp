/*
 * Checks that the audio device opens on a mixer through SDL's dummy driver, which needs no sound
 * hardware.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioMixer.h"
#include "platform/window/AudioDevice.h"
#include "tests/platform/TestEngine.h"

TEST(AudioDevice, DummyDriverOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TestEngine t;
    auto& m = t.engine.addSystem<platform::AudioMixer>(t.engine, platform::AudioMixer::Options{});
    platform::AudioDevice device(m);
    EXPECT_TRUE(device.open());
}
