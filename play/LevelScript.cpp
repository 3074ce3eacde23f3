#include "play/LevelScript.h"

#include "platform/core/Engine.h"
#include "play/GameplayManager.h"
#include "state/Keys.h"

namespace parkline {

void LevelScript::awake() {
    exposeField("AiLevel", [this] { return platform::FieldValue(AiLevel); });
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
    g->Starts();
    if (AiLevel) {
        g->AiMode = true;
        g->SetAiVehicle(pathAi, AiDir);
    }
    if (auto* other = OtherObjects.get())
        other->setActive(state::keys::Quality.read(engine().prefs()) != 0);
}

void LevelScript::clearPlacedLists() {
    parkingArea.clear();
    Arrows.clear();
    checkpointCoins.clear();
}

}  // namespace parkline
