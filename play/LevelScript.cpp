/*
 * Sets up the running level in steps that can each refuse it: elevators, then race and traffic,
 * then the opponent. Starts comes after them, so a refused level schedules neither the fly-in nor
 * the closing of the loading panel.
 */
#include "play/LevelScript.h"

#include "platform/core/Engine.h"
#include "play/GameplayManager.h"
#include "play/LevelMechanisms.h"
#include "state/Keys.h"

namespace parkline {

void LevelScript::awake() {
    exposeField("AiLevel", [this] { return platform::FieldValue(AiLevel); });
    // The lists are exposed by their length, not their contents.
    exposeField("parkingArea",
                [this] { return platform::FieldValue(static_cast<int64_t>(parkingArea.size())); });
    exposeField("Arrows",
                [this] { return platform::FieldValue(static_cast<int64_t>(Arrows.size())); });
    exposeField("checkpointCoins", [this] {
        return platform::FieldValue(static_cast<int64_t>(checkpointCoins.size()));
    });
}

void LevelScript::StartGame() {
    GameplayManager* g = gm.get();
    if (!g) return;
    // The race and traffic of this level replace the last level's.
    const LevelData* data = g->levelData(g->Mode, g->currentLevel);
    if (std::string why = LevelMechanisms::join(g->loader); !why.empty()) {
        g->race().refuse("level \"" + (data ? data->name : std::string()) + "\": " + why);
        return;
    }
    if (!g->race().setUpLevel(*this, data)) return;
    // AiLevel is filled from the level's data by the level start before this runs.
    if (AiLevel) {
        g->race().placeOpponent(pathAi, AiDir);
        // A refused opponent leaves the level on its fail panel.
        if (g->race().refused()) return;
    }
    g->Starts();
    if (auto* other = OtherObjects.get())
        other->setActive(state::keys::Quality.read(engine().prefs()) != 0);
}

// The single object references, such as camTarget and pathAi, are left alone.
void LevelScript::clearPlacedLists() {
    parkingArea.clear();
    Arrows.clear();
    checkpointCoins.clear();
}

}  // namespace parkline
