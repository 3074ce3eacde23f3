// The building blocks the synthesised sounds share: sine and softened
// square tones, an attack-decay envelope and a repeatable noise source.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

class Synth {
public:
    static constexpr double kPi = 3.14159265358979323846;

    static double tone(double t, double hz) { return std::sin(2 * kPi * hz * t); }
    // A softened square: odd harmonics, gentler than a raw square.
    static double buzz(double t, double hz) {
        return 0.8 * tone(t, hz) + 0.25 * tone(t, 3 * hz) + 0.1 * tone(t, 5 * hz);
    }
    // Attack then exponential decay; silent before t = 0.
    static double envelope(double t, double attack, double decay) {
        if (t < 0) return 0;
        return std::min(1.0, t / attack) * std::exp(-t / decay);
    }
    // White noise in -1..1, the same sequence for the same seed.
    static double noise(uint32_t& state) {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

}  // namespace platform
