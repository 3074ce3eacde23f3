// A sound as mono samples (-1..1) at a sample rate; loopable clips end where
// they began so they repeat without a click.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // Meant to repeat seamlessly (engine hum, music).
    bool loopable = false;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

}  // namespace platform
