/*
 * Opens the default SDL output and lets SDL pull sound from the mixer through callback, on SDL's
 * audio thread. The mixer must therefore outlive this object. If the device cannot be opened, the
 * failure is logged and device_ is zero, which turns setPaused and the destructor into no-ops.
 */
#include "platform/window/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

void callback(void* mixer, Uint8* stream, int bytes) {
    // A stereo frame is two floats, so 8192 bytes ask for 1024 frames.
    static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<float*>(stream),
                                         bytes / int(2 * sizeof(float)));
}

}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("No audio: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = &mixer;
    // The final 0 permits no format changes; SDL converts if the hardware differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        Log::info(std::string("No audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info(std::string("Audio driver: ") + (driver ? driver : "none"));
    // SDL opens devices paused, so playback has to be started.
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace platform
