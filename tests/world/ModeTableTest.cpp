// The mode table file: levels per mode, spawn poses, race settings, refusals.
#include <gtest/gtest.h>

#include "world/ModeTable.h"

namespace {

using nlohmann::json;
using parkline::ModeTable;

// Builds a level entry that loads as it stands, so a test can add one section or erase one field
// and know that this change alone decides the outcome.
json level(const std::string& asset) {
    return {{"name", "L"},
            {"asset", asset},
            {"spawn", {{"position", {1, 0, 2}}, {"euler", {0, 90, 0}}}}};
}

TEST(ModeTable, ReadsLevelsWithEntryZeroNeverPlayed) {
    json race = level("levels/r.json");
    race["race"] = {{"AiDir", false}, {"path", {{0, 0, 0}, {0, 0, 50}}}};
    // Mode 0 gets two levels and mode 1 a single race level, so the checks below can tell the mode
    // index from the level index.
    json j = {
        {"modes",
         {{{"modeName", "Simple"}, {"levels", {level("levels/a.json"), level("levels/b.json")}}},
          {{"modeName", "Race"}, {"levels", {race}}}}}};
    auto r = ModeTable::fromJson(j, "modes.json");
    ASSERT_TRUE(r) << r.error;
    const ModeTable& t = *r.table;
    EXPECT_EQ(t.levelCount(0), 2);
    // Modes count from 0 but levels from 1: with two levels, numbers 1 and 2 answer, while 0, 3
    // and the unknown mode 7 give a null pointer. Callers must check the result before using it.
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
    // Puts the tested entry second, behind a valid one, so the error has to say "level 2". This
    // shows that the reader goes past the first entry and counts levels from 1 in its messages,
    // while modes count from 0.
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
    // The whole message is compared, so a change to its wording in the reader must be repeated in
    // the table above.
    for (const auto& c : cases) {
        auto r = ModeTable::fromJson(c.table, "m");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace

namespace {

TEST(ModeTable, ReadsRaceAndTrafficSpeedsAndRefusesBadOnes) {
    // Wraps one level as the only one of the only mode, which is why the errors in this test name
    // mode 0 level 1.
    auto table = [](json l) { return json{{"modes", {{{"modeName", "M"}, {"levels", {l}}}}}}; };
    json good = level("levels/r.json");
    good["race"] = {{"path", {{0, 0, 0}, {0, 0, 9}}}, {"carSpeed", 3.5}};
    good["traffic"] = {
        {{"path", {{0, 0, 0}, {9, 0, 0}, {9, 0, 9}}}, {"carSpeed", 2}, {"startAfter", 4}}};
    auto r = ModeTable::fromJson(table(good), "m");
    ASSERT_TRUE(r) << r.error;
    const auto* l = r.table->level(0, 1);
    EXPECT_FLOAT_EQ(*l->race->carSpeed, 3.5f);
    ASSERT_EQ(l->traffic.size(), 1u);
    // The entry above has no "closed" field, so true is what a traffic path gets when the file
    // leaves it out.
    EXPECT_TRUE(l->traffic[0].closed);
    EXPECT_FLOAT_EQ(l->traffic[0].carSpeed, 2.0f);
    EXPECT_DOUBLE_EQ(l->traffic[0].startAfter, 4.0);

    struct Case {
        const char* section;
        json speed;
    };
    // Zero, negative and non-numeric speeds are refused. The value 1e300 * 10 is still finite as a
    // double but lies far beyond the float range of about 3.4e38.
    const Case cases[] = {
        {"race", 0},          {"race", -2},   {"race", "fast"},
        {"race", 1e300 * 10}, {"traffic", 0}, {"traffic", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " " << c.speed.dump());
        json bad = level("levels/r.json");
        // The path has the two points a race needs, which leaves the speed as the only thing to
        // refuse.
        json entry = {{"path", {{0, 0, 0}, {0, 0, 9}}}, {"carSpeed", c.speed}};
        // A level holds one race object but a list of traffic entries, so the same entry is
        // wrapped in an array for traffic.
        bad[c.section] = std::string(c.section) == "race" ? entry : json::array({entry});
        auto refused = ModeTable::fromJson(table(bad), "modes.json");
        EXPECT_FALSE(refused);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the rest of the message may differ between a wrong type and a wrong range.
        EXPECT_EQ(refused.error.rfind("modes.json: mode 0 level 1: \"carSpeed\"", 0), 0u)
            << refused.error;
    }
    json noPath = level("levels/r.json");
    noPath["traffic"] = {{{"carSpeed", 2}}};
    EXPECT_EQ(ModeTable::fromJson(table(noPath), "m").error,
              "m: mode 0 level 1: missing field \"path\"");
}

TEST(ModeTable, ReadsTheAutopilotsRouteOfAtLeastTwoPoints) {
    auto table = [](json l) { return json{{"modes", {{{"modeName", "M"}, {"levels", {l}}}}}}; };
    json good = level("levels/a.json");
    good["route"] = {{0, 0, 0}, {0, 0, 9}, {4, 1.5, 12}};
    auto r = ModeTable::fromJson(table(good), "m");
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.table->level(0, 1)->route.size(), 3u);
    EXPECT_EQ(r.table->level(0, 1)->route[2], glm::vec3(4, 1.5f, 12));
    // The route is optional: a level without one loads with an empty list, whereas a route that is
    // present but has a single point is refused below.
    EXPECT_TRUE(
        ModeTable::fromJson(table(level("levels/a.json")), "m").table->level(0, 1)->route.empty());
    json shortRoute = level("levels/a.json");
    shortRoute["route"] = {{0, 0, 0}};
    EXPECT_EQ(ModeTable::fromJson(table(shortRoute), "m").error,
              "m: mode 0 level 1: \"route\" must list at least 2 points");
}

}  // namespace
