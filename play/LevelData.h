// One entry of a mode's level table: the level's name, its prop placement
// data and the anchor whose world pose is the vehicle's start pose.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "world/ModeTable.h"
#include "world/ScriptableLevel.h"

namespace parkline {

struct LevelData {
    std::string name;
    // Null when the level's asset was refused; the scene then cannot play it.
    std::shared_ptr<const ScriptableLevel> scriptableLevel;
    platform::Ref<platform::GameObject> spawnpoint;
    // Set for a race level (the opponent's path and direction).
    std::optional<RaceSettings> race;
    // The level's traffic cars.
    std::vector<TrafficSettings> traffic;
    // The autopilot's line through the level, when the table gives one.
    std::vector<glm::vec3> route;
    // Why the asset was refused (file, record and reason), for the log.
    std::string loadError;
};

}  // namespace parkline
