// The mode table file: levels per mode, spawn poses, race settings, refusals.
#include <gtest/gtest.h>

#include "world/ModeTable.h"

namespace {

using nlohmann::json;
using parkline::ModeTable;

json level(const std::string& asset) {
    return {{"name", "L"},
            {"asset", asset},
            {"spawn", {{"position", {1, 0, 2}}, {"euler", {0, 90, 0}}}}};
}

TEST(ModeTable, ReadsLevelsWithEntryZeroNeverPlayed) {
    json race = level("levels/r.json");
    race["race"] = {{"AiDir", false}, {"path", {{0, 0, 0}, {0, 0, 50}}}};
    json j = {
        {"modes",
         {{{"modeName", "Simple"}, {"levels", {level("levels/a.json"), level("levels/b.json")}}},
          {{"modeName", "Race"}, {"levels", {race}}}}}};
    auto r = ModeTable::fromJson(j, "modes.json");
    ASSERT_TRUE(r) << r.error;
    const ModeTable& t = *r.table;
    EXPECT_EQ(t.levelCount(0), 2);
    EXPECT_EQ(t.level(0, 0), nullptr);
    EXPECT_EQ(t.level(0, 3), nullptr);
    EXPECT_EQ(t.level(7, 1), nullptr);
    EXPECT_EQ(t.level(0, 2)->asset, "levels/b.json");
    EXPECT_EQ(t.level(0, 1)->spawnpoint.position, glm::vec3(1, 0, 2));
    EXPECT_FALSE(t.level(0, 1)->race);
    ASSERT_TRUE(t.level(1, 1)->race);
    EXPECT_FALSE(t.level(1, 1)->race->AiDir);
    EXPECT_EQ(t.level(1, 1)->race->path.size(), 2u);
}

TEST(ModeTable, RefusesBadEntriesNamingModeAndLevel) {
    auto with = [](json l) {
        return json{{"modes", {{{"modeName", "M"}, {"levels", {level("levels/a.json"), l}}}}}};
    };
    json noSpawn = level("levels/a.json");
    noSpawn.erase("spawn");
    json badRace = level("levels/a.json");
    badRace["race"] = {{"path", {{0, 0, 0}}}};
    struct Case {
        json table;
        const char* error;
    };
    const Case cases[] = {
        {json::array(), "m: expected an object with a \"modes\" array"},
        {with(level("../secret")), "m: mode 0 level 2: \"asset\" must not leave the data folder"},
        {with(level("/etc/passwd")),
         "m: mode 0 level 2: \"asset\" must be a path relative to the data folder"},
        {with(noSpawn), "m: mode 0 level 2: missing field \"spawn\""},
        {with(badRace), "m: mode 0 level 2: \"path\" must list at least 2 points"},
        {json{{"modes", {{{"levels", json::array()}}}}}, "m: mode 0: missing field \"modeName\""},
    };
    for (const auto& c : cases) {
        auto r = ModeTable::fromJson(c.table, "m");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
