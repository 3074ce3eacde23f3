// The running level's own set-up: bays in the order they must be used,
// arrows, coins, path, camera anchor and race settings. One instance in the
// scene, refilled by the level loader for every level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class GameplayManager;

class LevelScript : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::string_view className() const override { return "LevelScript"; }

    platform::Ref<GameplayManager> gm;
    std::vector<ObjectRef> parkingArea;  // bays, each carrying a ParkingArea
    std::vector<ObjectRef> Arrows;
    ObjectRef camTarget;  // carries the fly-in's playerfollower
    ObjectRef pathAi;     // race: the opponent's spline path
    bool AiLevel = false;
    bool AiDir = true;
    ObjectRef splinFollower;
    ObjectRef OtherObjects;  // shown only at graphics quality above 0
    ObjectRef carWaypoint;   // its children are the level's path points
    // Coin i lies on path point i + 1.
    std::vector<ObjectRef> checkpointCoins;

    // From the level start: the level's own set-up (gm must be set).
    void StartGame();
    // Empties the lists the loader fills (bays, arrows, coins).
    void clearPlacedLists();

    void awake() override;
};

}  // namespace parkline
