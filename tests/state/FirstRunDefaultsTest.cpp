/*
 * Checks what a first run writes into an empty preference store, and that a second run writes
 * nothing. The quality setting is worked out from processor name, graphics name and memory, so it
 * is also tested by itself at its limits.
 */
#include <gtest/gtest.h>

#include "platform/prefs/MemoryPrefStore.h"
#include "state/FirstRunDefaults.h"
#include "state/Keys.h"
#include "state/VehicleKeys.h"

namespace {

using state::FirstRunDefaults;

platform::Device device(std::string cpu, std::string gpu, int mb) {
    platform::Device d;
    d.processorName = std::move(cpu);
    d.graphicsDeviceName = std::move(gpu);
    d.systemMemoryMb = mb;
    return d;
}

// The listed chips get quality 0 up to 3072 MB and 2 above that. Other devices get 0 up to 1024
// MB, 1 up to 3072 MB and 2 above. With 0 MB reported there is no answer, unless a chip name
// already decides it.
TEST(FirstRunDefaults, QualityRulesAtTheirEdges) {
    struct Case {
        const char* cpu;
        const char* gpu;
        int mb;
        int quality;  // -1: not written
    } cases[] = {
        {"MT6765", "x", 3072, 0},
        {"MT6765", "x", 3073, 2},
        {"MT6762", "x", 2000, 0},
        {"x", "Mali-G52", 3072, 0},
        {"x", "PowerVR GE8320", 3073, 2},
        {"x", "x", 1024, 0},
        {"x", "x", 1025, 1},
        {"x", "x", 3072, 1},
        {"x", "x", 3073, 2},
        {"x", "x", 0, -1},
        {"MT6765", "G72", 0, 0},
    };
    for (const auto& c : cases) {
        auto q = FirstRunDefaults::qualityFor(device(c.cpu, c.gpu, c.mb));
        EXPECT_EQ(q.value_or(-1), c.quality) << c.cpu << " " << c.gpu << " " << c.mb;
    }
}

TEST(FirstRunDefaults, WritesOnceThenLeavesTheStoreAlone) {
    platform::MemoryPrefStore prefs;
    // 2048 MB lies between 1025 and 3072, hence the quality of 1 expected below.
    ASSERT_TRUE(FirstRunDefaults::writeIfFirstRun(prefs, device("x", "x", 2048)));
    EXPECT_EQ(prefs.getInt("TotalCoins"), 500);
    EXPECT_EQ(prefs.getInt("FirstTime"), 1);
    EXPECT_EQ(prefs.getInt("hits"), 4);
    EXPECT_EQ(prefs.getInt("CurrentBonusLevel"), 1);
    EXPECT_EQ(prefs.getInt("controls"), 1);
    EXPECT_EQ(prefs.getInt("frontCam"), 1);
    EXPECT_EQ(prefs.getInt("backCam"), 1);
    EXPECT_EQ(prefs.getInt("quality"), 1);
    // Option 0 of each family is owned from the start, for each vehicle.
    for (int v = 0; v < state::kVehicleCount; ++v)
        for (auto f : state::kFamilies)
            EXPECT_EQ(prefs.getInt(state::VehicleKeys::optionOwned(v, f, 0)), 1) << v;
    EXPECT_FALSE(prefs.hasKey("vehicle11bodycolor0"));

    // A value unlike the default, so a second write of the defaults would show.
    prefs.setInt("TotalCoins", 20);
    EXPECT_FALSE(FirstRunDefaults::writeIfFirstRun(prefs, device("x", "x", 2048)));
    EXPECT_EQ(prefs.getInt("TotalCoins"), 20);
}

TEST(FirstRunDefaults, NoMemoryReportedLeavesQualityUnwritten) {
    platform::MemoryPrefStore prefs;
    FirstRunDefaults::writeIfFirstRun(prefs, device("x", "x", 0));
    EXPECT_FALSE(prefs.hasKey("quality"));
}

}  // namespace
