// The sound card (SDL audio) playing what an AudioMixer mixes: the device
// thread pulls interleaved stereo frames from AudioMixer::mix(). Without a
// device it stays closed and logs why; the mixer goes on tracking voices.
#pragma once

namespace platform {

class AudioMixer;

class AudioDevice {
public:
    // Opens the default device at the mixer's sample rate and starts it.
    explicit AudioDevice(AudioMixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open() const { return device_ != 0; }
    // Holds the device still (window in the background) or starts it again.
    void setPaused(bool paused);

private:
    unsigned device_ = 0;
};

}  // namespace platform
