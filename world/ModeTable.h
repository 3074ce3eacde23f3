// The mode table file (data/modes.json): per mode its name and levels, each
// level with its name, asset file, spawn pose and, for races, race settings.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Pose.h"

namespace parkline {

struct RaceSettings {
    bool AiDir = true;              // direction along the opponent's path
    std::vector<glm::vec3> path;    // the opponent's path points, in order
    std::optional<float> carSpeed;  // the opponent's cruising speed (else its template's)
};

// One traffic car of a level: its own path, the speed it cruises at and when
// it is released after the level starts.
struct TrafficSettings {
    std::vector<glm::vec3> path;
    bool closed = true;  // a loop; an open path stops at its end
    float carSpeed = 5.2f;
    double startAfter = 5.0;  // game seconds from the level start
    float startAt = 0.0f;     // distance along the path where the car starts
};

struct ModeLevel {
    std::string name;
    std::string asset;  // relative to the data folder, e.g. "levels/m0_l01.json"
    platform::Pose spawnpoint;
    std::optional<RaceSettings> race;  // set for a race level
    std::vector<TrafficSettings> traffic;
    // The line the level check's autopilot steers along, when the level's path
    // points are too few to steer by (they are the checkpoints); not played.
    std::vector<glm::vec3> route;
};

struct GameMode {
    std::string modeName;
    // Indexed by level number; entry 0 is a placeholder and never played.
    std::vector<ModeLevel> Levels;
};

struct ModeTableLoad;

struct ModeTable {
    std::vector<GameMode> modes;  // indexed by mode index

    // The level, or nullptr when mode or level is outside the table (level 0
    // included).
    const ModeLevel* level(int mode, int levelNumber) const;
    // Number of playable levels of a mode (0 for an unknown mode).
    int levelCount(int mode) const;

    // Reads the file; every problem is refused with a message naming the file
    // and the mode/level entry (also logged as an error).
    static ModeTableLoad load(const std::filesystem::path& file);
    static ModeTableLoad fromJson(const nlohmann::json& json, const std::string& source);
    // The game's own table (modes.json), read once per run; nullptr when it
    // could not be read.
    static const ModeTable* shipped();
};

struct ModeTableLoad {
    std::optional<ModeTable> table;
    std::string error;

    explicit operator bool() const { return table.has_value(); }
    // A failed load: the message, also logged as an error.
    static ModeTableLoad refused(std::string message);
};

}  // namespace parkline
