/*
 * Holds the level's phase and stops or restarts game time around it. Pausing remembers the phase
 * it interrupts in beforePause_, and resuming restores it; focusPaused_ tells which of the two
 * kinds of pause is in force.
 */
#include "play/LevelPhases.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "play/GameplayManager.h"

namespace parkline {

void LevelPhases::set(LevelPhase p) {
    if (p == phase_) return;
    platform::Log::info("Level phase: " + std::string(levelPhaseName(p)));
    phase_ = p;
}

void LevelPhases::Pause() {
    gm_.SetActiveBannerInt(1);
    gm_.setEngineSound(false);
    gm_.GamePaused = true;
    // A second Pause must not save Paused itself, or Resume could not get back to the real phase.
    if (phase_ != LevelPhase::Paused) beforePause_ = phase_;
    set(LevelPhase::Paused);
    gm_.HideObjects();
    gm_.setMusicVolume(GameplayManager::kPausedMusicVolume);
    gm_.engine().clock().setTimeScale(0);
}

void LevelPhases::Resume() {
    gm_.SetActiveBannerInt(0);
    gm_.GamePaused = false;
    focusPaused_ = false;
    // A phase set during the pause, such as Leaving, is kept.
    if (phase_ == LevelPhase::Paused) set(beforePause_);
    gm_.engine().clock().setTimeScale(1);
    gm_.showObjects();
    if (gm_.soundSettingOn()) gm_.setEngineSound(true);
    gm_.setMusicVolume(GameplayManager::kPlayingMusicVolume);
}

void LevelPhases::foregroundChanged(bool lost) {
    // Only a pause the focus made is undone by its return; the player's own stays.
    if (lost == focusPaused_ || (lost && gm_.GamePaused)) return;
    focusPaused_ = lost;
    gm_.GamePaused = lost;
    if (lost) {
        beforePause_ = phase_;
        set(LevelPhase::Paused);
    } else if (phase_ == LevelPhase::Paused) {
        set(beforePause_);
    }
    gm_.engine().clock().setTimeScale(lost ? 0 : 1);
}

// The phase stays as it is; navigation sets the next one itself.
void LevelPhases::endPause() {
    gm_.GamePaused = focusPaused_ = false;
    gm_.engine().clock().setTimeScale(1);
}

}  // namespace parkline
