// Starts a designed level in the real gameplay scene, offline, and plays its
// fly-in: the common start of the checks that run whole levels.
#pragma once

#include "content/GameScene.h"
#include "play/GameplayManager.h"
#include "play/LevelPhase.h"
#include "tests/platform/TestEngine.h"

namespace testing_support {

// The scene's controller once the level runs, or nullptr when the scene has
// none or the fly-in did not end within `flyInSeconds` of game time.
inline parkline::GameplayManager* startDesignedLevel(TestEngine& t, int mode, int level,
                                                     double flyInSeconds = 20.0) {
    t.device.online = false;
    t.prefs.setInt("mode", mode);
    t.prefs.setInt("CurrentLevel", level);
    t.prefs.setInt("hits", 4);
    t.engine.setBuildList({parkline::GameScene::entry()});
    t.engine.loadSceneNow("GameScene");
    auto* gm = t.engine.findComponent<parkline::GameplayManager>(true);
    if (!gm) return nullptr;
    for (int i = 0; i < static_cast<int>(flyInSeconds * 60); ++i) {
        if (gm->phase() == parkline::LevelPhase::Running) return gm;
        t.frames(1);
    }
    return gm->phase() == parkline::LevelPhase::Running ? gm : nullptr;
}

}  // namespace testing_support
