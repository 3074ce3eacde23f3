// Building a level in the scene: the first build after a scene load, the
// rebuild in place for the next level (pooled scenery reused, the same
// vehicle moved to the new start), the wiring of each role object as it is
// placed, and the checkpoint coins laid on the path points. The loader
// (play/LevelLoader) places and pools; this decides what a placed object is
// for. Owned by the gameplay controller, whose level-loading operations
// forward here.
#pragma once

#include <cstdint>

#include "platform/core/Routine.h"

namespace platform {
class GameObject;
}

namespace parkline {

class GameplayManager;

class LevelBuilder {
public:
    // The car held still while it is put on the new start, then its camber back.
    static constexpr double kCamberFreezeSeconds = 0.5;
    static constexpr double kCamberRestoreSeconds = 1.0;

    explicit LevelBuilder(GameplayManager& gm) : gm_(gm) {}

    void instantiateProps(int mode, int level);
    void instantiateNextLevelProps();
    // The per-level state reset, and the level start run again in place.
    void loadNextLevel();
    void DelayedWork();
    // Where a role object goes as it is placed (world/TemplateRoles.h).
    void applyRole(platform::GameObject& object, int32_t number);

private:
    platform::Routine SetCamberAtStart();
    void resetForNextLevel();
    void afterNextLevelStart();

    GameplayManager& gm_;
};

}  // namespace parkline
