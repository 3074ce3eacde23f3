// A sound emitter: a named clip with volume, pitch and looping. The mixer
// (when there is one) plays what is started here; headless, plays are only
// counted, which is what game rules and tests look at.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    std::string_view className() const override { return "AudioSource"; }

    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnStart = false;

    void play();
    void stop();
    bool playing() const { return playing_; }
    // Times play() was called; the mixer compares it to start new voices.
    uint32_t playCount() const { return playCount_; }

    void start() override;
    void onDisable() override { playing_ = false; }

private:
    bool playing_ = false;
    uint32_t playCount_ = 0;
};

}  // namespace platform
