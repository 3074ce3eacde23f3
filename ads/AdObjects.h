// The three persistent advertising objects: "AdManager", "AdsCallerManager"
// (with its ad-break panel "adBreak") and "AdsCalling" (SampleAdsCalling).
// The first scene that needs them creates them; they then live to the end of
// the run. A run without an advertising service gets none of them.
#pragma once

namespace platform {
class Engine;
}

namespace parkline {

class AdObjects {
public:
    // Scene data of the manager object.
    static constexpr float kAdTime = 20.0f;  // game seconds between interstitials
    static constexpr bool kTestBuild = true;

    // Creates the three objects unless a manager already exists or the run
    // has no advertising service. Returns whether it created them.
    static bool ensure(platform::Engine& engine);
};

}  // namespace parkline
