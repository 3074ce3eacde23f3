// The phase machine of a level (play/LevelPhase.h) and its pauses: the
// player's pause button and the app losing the foreground, each undone only
// by its own way back. Owned by the gameplay controller, whose Pause, Resume
// and foregroundChanged forward here.
#pragma once

#include "play/LevelPhase.h"

namespace parkline {

class GameplayManager;

class LevelPhases {
public:
    explicit LevelPhases(GameplayManager& gm) : gm_(gm) {}

    LevelPhase phase() const { return phase_; }
    // Logs "Level phase: <name>" when the phase changes.
    void set(LevelPhase p);
    void Pause();
    void Resume();
    void foregroundChanged(bool lost);
    // Leaving the level: whatever comes next runs on the game clock.
    void endPause();

private:
    GameplayManager& gm_;
    LevelPhase phase_ = LevelPhase::Loading;
    LevelPhase beforePause_ = LevelPhase::Running;
    bool focusPaused_ = false;  // the pause is the lost focus's, not the player's
};

}  // namespace parkline
