// Builds the "Zede Viv" parking-jam scene: ParkingjamMnager with its panels
// (object name = field name), the puzzle's controller with its hooks'
// buttons, the lot drawn in 3D with its exit road, the play buttons, the
// coins and the skins panel.
#pragma once

#include <string_view>
#include <vector>

#include "parkingjam/puzzle/LevelFile.h"
#include "platform/core/Engine.h"

namespace parkline {

class ParkingJamScene {
public:
    static constexpr std::string_view name = "Zede Viv";

    // With the shipped level list (data/parkingjam/levels.json).
    static void build(platform::Engine& engine);
    // With a level list of the caller's (tests).
    static void buildWith(platform::Engine& engine, std::vector<jam::LevelEntry> levels);
    static platform::SceneEntry entry();
    // The shipped list, read and checked once per run.
    static const std::vector<jam::LevelEntry>& shippedLevels();
};

}  // namespace parkline
