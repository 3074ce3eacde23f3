// The game's sounds, synthesised at start-up so it ships no sound files:
// engine hum, beeps, chimes, crash, coin, fail, start-light beeps, button
// click, horn and a looping music track. Clips are found by name; the
// gameplay scene's own source names are aliases of these.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;

    // Builds every clip (a few tens of milliseconds of work).
    static std::unique_ptr<SoundBank> standard();

    // Null for an unknown name.
    const AudioClip* find(std::string_view name) const;
    void add(AudioClip clip);
    // Another name for an existing clip.
    void alias(const std::string& name, const std::string& target);
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace platform
