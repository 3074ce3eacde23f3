// Recording rules of the level authoring tools, on layouts read from JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "tests/platform/TestEngine.h"
#include "world/LayoutReader.h"
#include "world/levelsEditor.h"
#include "world/modelData.h"

namespace {

using nlohmann::json;
using parkline::ScriptableLevel;

// Builds a prop whose x position equals its number, so a recorded pose can be traced to its prop.
// Fields in extra are set last and replace a whole field of the same name, position included.
json prop(const std::string& name, int number, json extra = json::object()) {
    json o = {{"name", name},
              {"position", {number, 0, 1}},
              {"modelData", {{"modelNumber", number}, {"modelName", name}}}};
    for (auto& [k, v] : extra.items())
        o[k] = v;
    return o;
}

// Builds a layout from JSON and attaches the editor to its root. The editor keeps a pointer to the
// level member, so a recorder must stay where it was made and must not be copied.
struct Recorder {
    testing_support::TestEngine t;
    ScriptableLevel level;
    parkline::levelsEditor* editor = nullptr;

    explicit Recorder(const json& children) {
        auto r = parkline::LayoutReader::build(t.engine,
                                               {{"name", "Level"}, {"children", children}}, "test");
        EXPECT_TRUE(r.root) << r.error;
        editor = &r.root->addComponent<parkline::levelsEditor>();
        editor->level = &level;
    }
    // Clears the editor's lists, lists the children the given number of times and saves, then
    // reads back name and number pairs. Clearing first is what lets a test record twice and
    // compare the results.
    std::vector<std::pair<std::string, int>> record(int setArrays = 1) {
        editor->deleteList();
        for (int i = 0; i < setArrays; ++i)
            editor->setArray();
        editor->saveData();
        std::vector<std::pair<std::string, int>> out;
        for (const auto& d : level.models)
            out.emplace_back(d.name, d.modelNumber);
        return out;
    }
};

using Records = std::vector<std::pair<std::string, int>>;

TEST(Recording, RootPropsAndGroupsInLayoutOrder) {
    // The group leaves no record of its own. Its children take its place between B and C, so four
    // root entries give five records.
    Recorder r(json::array({prop("A", 5),
                            prop("B", 6),
                            {{"name", "Group"}, {"children", {prop("P", 7), prop("Q", 8)}}},
                            prop("C", 9)}));
    EXPECT_EQ(r.record(), (Records{{"A", 5}, {"B", 6}, {"P", 7}, {"Q", 8}, {"C", 9}}));
    EXPECT_EQ(r.editor->childCounter, 5);
}

TEST(Recording, FlaggedPathContainerRecordsItsPointsAsChildren) {
    json path = prop("Path", 84);
    // With this flag the container is recorded and then each of its children. A child without
    // model data takes the container's name plus " Child" and its number plus 100, here 84 + 100 =
    // 184.
    path["modelData"]["getChilds"] = true;
    path["children"] = json::array();
    for (int i = 0; i < 4; ++i)
        path["children"].push_back(
            {{"name", "p" + std::to_string(i)}, {"position", {0, 0, i * 10}}});
    Recorder r(json::array({path}));
    EXPECT_EQ(r.record(), (Records{{"Path", 84},
                                   {"Path Child", 184},
                                   {"Path Child", 184},
                                   {"Path Child", 184},
                                   {"Path Child", 184}}));
    // Record 0 is the container, so record 3 is the third point. The container stands at (84, 0,
    // 1) and the point at z 20 inside it, which gives z 21.
    EXPECT_EQ(r.level.models[3].position, glm::vec3(84, 0, 21));  // world pose of the child
    EXPECT_EQ(r.editor->grandChildOfLevel.size(), 4u);
}

TEST(Recording, FlaggedChildWithItsOwnNumberKeepsIt) {
    // "Start" has model data and keeps 381, while "deck" has none and gets the derived number 380
    // + 100 = 480.
    json platformProp =
        prop("Platform", 380, {{"children", {prop("Start", 381), {{"name", "deck"}}}}});
    platformProp["modelData"]["getChilds"] = true;
    json group = {{"name", "Group"}, {"children", {platformProp}}};
    Recorder r(json::array({group}));
    EXPECT_EQ(r.record(), (Records{{"Platform", 380}, {"Start", 381}, {"Platform Child", 480}}));
}

TEST(Recording, RenumbersBarriersAndContainersByFirstMaterial) {
    struct Case {
        int number;
        const char* material;
        int recorded;
    };
    // The material decides the number only for props 18 and 26. An unknown material such as "rust"
    // leaves 26 as it is, and prop 16 is untouched even with a barrier material.
    const Case cases[] = {
        {18, "barrier white", 19},   {18, "barrier red", 18},    {26, "Container Orange", 25},
        {26, "Container Green", 74}, {26, "Container Blue", 23}, {26, "Container Yellow", 27},
        {26, "Container Grey", 24},  {26, "rust", 26},           {16, "barrier white", 16}};
    for (const auto& c : cases) {
        Recorder r(json::array({prop("X", c.number, {{"material", c.material}})}));
        EXPECT_EQ(r.record().at(0).second, c.recorded) << c.number << " " << c.material;
        // Written back into the layout: a second recording sees the new number.
        EXPECT_EQ(r.record().at(0).second, c.recorded);
        auto* md = r.editor->childOfLevel.at(0)->getComponent<parkline::modelData>();
        EXPECT_EQ(md->modelNumber, c.recorded);
    }
    // Without a material there is nothing to choose by, so the number stays 18.
    Recorder noMesh(json::array({prop("X", 18)}));
    EXPECT_EQ(noMesh.record().at(0).second, 18);
}

TEST(Recording, GroupChildWithoutModelDataLeavesAnEmptyRecord) {
    // A plain object inside a group still takes a record, left at its defaults, so Q stays third.
    // In a flagged container the same object would get a derived name and number.
    Recorder r(json::array(
        {{{"name", "Group"}, {"children", {prop("P", 7), {{"name", "plain"}}, prop("Q", 8)}}}}));
    EXPECT_EQ(r.record(), (Records{{"P", 7}, {"", 0}, {"Q", 8}}));
    EXPECT_EQ(r.level.models[1], ScriptableLevel::Data{});
}

TEST(Recording, DoubledListingRecordsTheFirstHalfOnly) {
    json path = prop("Path", 84, {{"children", {{{"name", "a"}}, {{"name", "b"}}}}});
    path["modelData"]["getChilds"] = true;
    Recorder r(json::array({prop("A", 5), path}));
    const Records once = r.record();
    // One listing holds two root children and two grandchildren. Listing again without clearing
    // doubles both lists to four, but the counter stays at 2 + 2 = 4 records, so the repeated half
    // is never saved.
    const Records twice = r.record(2);
    EXPECT_EQ(r.editor->childOfLevel.size(), 4u);  // lists doubled
    EXPECT_EQ(r.editor->grandChildOfLevel.size(), 4u);
    EXPECT_EQ(r.editor->childCounter, 4);  // counted once
    EXPECT_EQ(twice, once);
}

TEST(Recording, WorldPoseAndLocalScaleAreRecorded) {
    // The position given here replaces the one prop would set from the number 30.
    json inner = prop("Cone", 30, {{"position", {1, 0, 0}}, {"scale", {2, 2, 2}}});
    json group = {{"name", "Group"},
                  {"position", {10, 0, 0}},
                  {"euler", {0, 90, 0}},
                  {"scale", {3, 3, 3}},
                  {"children", {inner}}};
    Recorder r(json::array({group}));
    r.record();
    const auto& d = r.level.models.at(0);
    EXPECT_NEAR(d.position.x, 10, 1e-4);
    // The local (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 0, -3) and moved by the group to
    // (10, 0, -3). The recorded scale stays local: 2, not 2 x 3 = 6.
    EXPECT_NEAR(d.position.z, -3, 1e-4);  // yaw 90 turns +x into -z, scaled by 3
    EXPECT_EQ(d.scale, glm::vec3(2, 2, 2));
    // A dot product of 1 or -1 means the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(d.rotation, platform::eulerDegrees(0, 90, 0))), 1, 1e-5);
}

TEST(Recording, LogsTheNumberOfListedObjects) {
    platform::LogCapture log;
    Recorder r(json::array({prop("A", 5), prop("B", 6)}));
    r.record();
    EXPECT_TRUE(log.contains(platform::LogLevel::Info, "2"));
}

TEST(LayoutReader, RefusesBadLayoutsNamingTheObject) {
    struct Case {
        json layout;
        const char* expected;
    };
    // Each layout has one mistake, and the error gives the object's path from the root, such as
    // /L/a. When the root has no usable name or is not an object, no path can be formed and
    // "layout" stands in for it.
    const Case cases[] = {
        {{{"name", "L"}, {"children", {{{"name", "a"}, {"position", {1, 2}}}}}},
         "test: /L/a: \"position\" must be an array of 3 numbers"},
        {{{"name", "L"}, {"children", {{{"name", "a"}, {"modelData", {{"modelNumber", "x"}}}}}}},
         "test: /L/a: \"modelData.modelNumber\" must be an integer"},
        {{{"name", "L"}, {"children", {{{"name", "a"}, {"rotation", {0, 0, 0, 2}}}}}},
         "test: /L/a: \"rotation\" is not a unit quaternion"},
        {{{"name", "L"}, {"children", {{{"name", "a"}, {"scale", {1, 0, 1}}}}}},
         "test: /L/a: \"scale\" must be positive"},
        {{{"name", "L"}, {"children", {{{"name", "a"}, {"colour", 1}}}}},
         "test: /L/a: unknown field \"colour\""},
        {{{"children", json::array()}}, "test: layout: \"name\" must be text"},
        {json::array(), "test: layout: an object must be a JSON object"},
    };
    for (const auto& c : cases) {
        // A fresh engine for each case, so the roots checked at the end can only come from this
        // layout. Even where the root "L" itself is valid, a bad child must leave nothing in the
        // engine.
        testing_support::TestEngine t;
        auto r = parkline::LayoutReader::build(t.engine, c.layout, "test");
        EXPECT_EQ(r.root, nullptr);
        EXPECT_EQ(r.error, c.expected);
        EXPECT_TRUE(t.engine.roots().empty());  // nothing built
    }
}

}  // namespace
