// One level of the game played headless by the autopilot: the real gameplay
// scene, physics and driving controls on the engine's own clock, offline.
// The level checks, the level generator and the difficulty report use it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace parkline {

class GameplayManager;
class LevelAutopilot;

struct LevelMeasures {
    int mode = 0, level = 0;
    bool finished = false;
    double seconds = 0;    // game seconds from the end of the fly-in
    double budget = 0;     // game seconds allowed for the route
    float pathLength = 0;  // metres of the route driven, bays included
    int hits = 0;          // hits taken (checkpoints give hits back; not counted)
    float clearance = 0;   // the tightest metres between the car and a solid
    int records = 0;       // placement records of the level
    double opponent = 0;   // a race: game seconds the opponent took to the finish line
    std::string failure;   // why the level is not proven; empty when it is

    bool passed() const { return failure.empty(); }
    // One line: "mode 0 level 3: 31.2 s of 60 s, 84 m, 0 hits, tightest 0.42 m",
    // a race's with ", opponent 38.5 s".
    std::string line() const;
};

class LevelRun {
public:
    // Loads the gameplay scene at `mode`, `level` and plays its fly-in (and,
    // in a race, waits for the lights); the hit allowance is 4.
    LevelRun(int mode, int level);
    ~LevelRun();

    // nullptr when the level did not start.
    GameplayManager* manager() const { return gm_; }
    platform::Engine& engine() { return engine_; }
    void frames(int n);

    // Drives the level to its end or the time budget and measures the run.
    LevelMeasures drive();
    // The autopilot of the last drive (for the car's measures), or nullptr.
    const LevelAutopilot* pilot() const { return pilot_.get(); }

    // Game seconds allowed for a route of `metres`: a slow, careful drive.
    static double budgetFor(float metres) { return 30.0 + metres / 1.2; }
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kFlyInLimit = 20.0;  // game seconds
    // A good player beats the opponent by 10 to 40 per cent of the drive.
    static constexpr double kOpponentFastest = 1.1, kOpponentSlowest = 1.4;
    static constexpr double kOpponentLimit = 120.0;  // game seconds

private:
    // After the drive: how long the opponent took, and whether that makes
    // the race won and close.
    void judgeRace(LevelMeasures& m, double start, double opponentAt);

    platform::MemoryPrefStore prefs_;
    platform::Device device_;
    platform::Engine engine_{prefs_, device_};
    GameplayManager* gm_ = nullptr;
    std::unique_ptr<LevelAutopilot> pilot_;
    int mode_ = 0, level_ = 0;
};

}  // namespace parkline
