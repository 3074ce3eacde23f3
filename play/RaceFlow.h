// The race side of a level: lays the opponent's path and follower, spawns
// the opponent and the traffic cars, holds the player through the start
// lights and decides the result at the finish line. Owned by the gameplay
// controller, whose race operations forward here.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace parkline {

class GameplayManager;
class LevelScript;
struct LevelData;

class RaceFlow {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    // Registers the race operations for scenarios on the controller.
    explicit RaceFlow(GameplayManager& gm);

    // Traffic car models, used in turn by the level's traffic entries.
    std::vector<platform::Template> trafficTemplates;
    // What this level placed for races and traffic (destroyed with it).
    std::vector<ObjectRef> placed;
    std::vector<ObjectRef> trafficCars;

    // Level start, before the level's own set-up: clears the previous
    // level's race objects, lays the opponent's path and follower when the
    // level is a race (LevelScript's pathAi, splinFollower) and places the
    // traffic. False when the race cannot be run (the level is refused).
    bool setUpLevel(LevelScript& level, const LevelData* data);

    void SetAiVehicle(const ObjectRef& path, bool dir);
    // The level is a race: AiMode on, and the opponent spawned on its follower.
    void placeOpponent(const ObjectRef& path, bool dir);
    void SetRace();
    void startRace();
    void checkposition(bool playerArrived);

    // Set when SetAiVehicle() refused the opponent (the level cannot run).
    bool refused() const { return refused_; }
    // The level cannot be run: logged, and the fail panel shown.
    void refuse(const std::string& why);

private:
    void clear();
    platform::GameObject& lay(const std::string& name, const std::vector<glm::vec3>& points,
                              bool closed);
    void placeTraffic(const LevelData& data);

    GameplayManager& gm_;
    bool refused_ = false;
};

}  // namespace parkline
