/*
 * Keeps only a flag and a counter for AudioMixer to poll; play() is ignored while inactive.
 */
#include "platform/audio/AudioSource.h"

namespace platform {

void AudioSource::play() {
    if (!activeAndEnabled()) return;
    playing_ = true;
    ++playCount_;
}

void AudioSource::stop() {
    playing_ = false;
}

void AudioSource::start() {
    if (playOnStart) play();
}

}  // namespace platform
