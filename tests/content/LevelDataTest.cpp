// Every committed level: its asset is its layout's recording, it loads, the
// vehicle starts clear of the props, and each bay holds the vehicle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameCatalogue.h"
#include "content/LevelSurvey.h"
#include "content/VehicleTemplates.h"
#include "platform/core/GameObject.h"
#include "tests/content/SourceData.h"
#include "tests/platform/TestEngine.h"
#include "world/LevelAsset.h"
#include "world/LevelAssetLoader.h"
#include "world/LevelRecorder.h"
#include "world/ModeTable.h"
#include "world/TemplateRoles.h"

namespace {

namespace fs = std::filesystem;
using parkline::LevelSurvey;

using testing_support::dataDir;
constexpr float bayRoom = 0.3f;  // least room around the vehicle in a bay, each side

// Reads the bytes unchanged; binary mode keeps line endings as they are, which the exact
// comparison with the recording needs. A file that cannot be opened gives an empty string.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A failed load is reported here and yields an empty table. Loops over its modes then do nothing,
// so the reported error is what fails the test.
parkline::ModeTable modes() {
    auto r = parkline::ModeTable::load(dataDir / "modes.json");
    EXPECT_TRUE(r) << r.error;
    return r ? *r.table : parkline::ModeTable{};
}

TEST(LevelData, EveryAssetIsItsLayoutsRecording) {
    int layouts = 0;
    for (const auto& e : fs::directory_iterator(dataDir / "layouts")) {
        if (e.path().extension() != ".json") continue;
        ++layouts;
        auto rec = parkline::LevelRecorder::record(e.path());
        ASSERT_TRUE(rec) << rec.error;
        const fs::path asset = dataDir / "levels" / e.path().filename();
        ASSERT_TRUE(fs::exists(asset)) << asset << " missing: run parkline author";
        // Compares the complete text, so even a difference in number format or spacing counts as a
        // stale asset.
        EXPECT_EQ(parkline::LevelAsset::toText(*rec.level), readText(asset))
            << asset << " differs from the recording of " << e.path();
    }
    // Guards against an empty or wrong directory, where the loop would check nothing and pass.
    EXPECT_GE(layouts, 15);
}

TEST(LevelData, ModeTableHasFiveLevelsForEachDrivingModeAndAllLoad) {
    const auto table = modes();
    // The minimum of five applies to modes 0 to 2 only; the loading loop below covers every mode
    // in the table.
    for (int m : {0, 1, 2})
        EXPECT_GE(table.levelCount(m), 5) << "mode " << m;
    for (int m = 0; m < int(table.modes.size()); ++m) {
        // Modes count from 0 but levels from 1, so the last level's number equals the count.
        for (int l = 1; l <= table.levelCount(m); ++l) {
            const auto* level = table.level(m, l);
            auto r = parkline::LevelAssetLoader::load(
                dataDir / level->asset, parkline::GameCatalogue::get(), level->race.has_value());
            EXPECT_TRUE(r) << r.error;
        }
    }
}

TEST(LevelData, VehicleStartsClearAndEveryBayHoldsIt) {
    const auto table = modes();
    const auto& catalogue = parkline::GameCatalogue::get();
    for (int m = 0; m < int(table.modes.size()); ++m) {
        // Mode 2 is driven with the truck, so its levels are measured with the truck's size and
        // all others with the car's.
        const glm::vec3 size =
            m == 2 ? parkline::VehicleTemplates::truckSize : parkline::VehicleTemplates::carSize;
        for (int l = 1; l <= table.levelCount(m); ++l) {
            const auto* level = table.level(m, l);
            SCOPED_TRACE("mode " + std::to_string(m) + " level " + std::to_string(l) + " (" +
                         level->asset + ")");
            auto loaded = parkline::LevelAssetLoader::load(dataDir / level->asset, catalogue,
                                                           level->race.has_value());
            ASSERT_TRUE(loaded) << loaded.error;
            // Each level is placed in an engine of its own, so props of the previous level cannot
            // count as obstacles.
            testing_support::TestEngine t;
            // The placed objects keep the order of the level's model records: the loop below uses
            // one index for both.
            const auto placed = LevelSurvey::place(t.engine, *loaded.level, catalogue);
            const auto solids = LevelSurvey::solids(placed);
            // Tests the vehicle's footprint at a pose against every solid. The checks do not stop
            // at the first failure, so one run lists all the props in the way.
            auto clear = [&](const platform::Pose& pose, const std::string& what) {
                const auto car = LevelSurvey::footprint(pose, size);
                for (const auto& s : solids)
                    EXPECT_FALSE(LevelSurvey::overlap(car, s)) << what << " overlaps " << s.owner;
            };
            clear(level->spawnpoint, "the vehicle at the spawn pose");

            int bays = 0, points = 0, coins = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                const int n = loaded.level->models[i].modelNumber;
                // The comparison adds 1 or 0, which counts the coins.
                coins += n == parkline::TemplateRoles::kCheckpointCoin;
                if (n == parkline::TemplateRoles::kPathPoint) {
                    ++points;
                    clear(placed[i]->worldPose(), "the vehicle at path point " + std::to_string(i));
                }
                if (!parkline::LevelAssetLoader::isBay(n)) continue;
                ++bays;
                LevelSurvey::Box inner;
                ASSERT_TRUE(LevelSurvey::innerArea(*placed[i], inner));
                platform::Pose parked = placed[i]->worldPose();
                // The bay's scale is dropped so that a stretched bay does not stretch the vehicle
                // parked in it.
                parked.scale = glm::vec3(1);
                const auto car = LevelSurvey::footprint(parked, size);
                // The clearance must reach the required room; the overlap check that follows also
                // covers solids that do not belong to this bay.
                EXPECT_GE(LevelSurvey::clearance(inner, car), bayRoom) << "bay record " << i;
                clear(parked, "the vehicle parked in bay record " + std::to_string(i));
            }
            // A race level may have no bay at all, while any other level needs at least one.
            EXPECT_GE(bays, level->race ? 0 : 1);
            EXPECT_LE(bays, 3);
            if (points > 0) {
                // The first and last path points carry no coin: 6 points need 4 coins. Levels
                // without path points are not held to a coin count.
                EXPECT_EQ(coins, points - 2) << "one coin per inner path point";
            }
        }
    }
}

}  // namespace
