// The older prop recording tool: placeholders, catalogue lookups, re-creation.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "tests/platform/TestEngine.h"
#include "world/InstantiateProp.h"
#include "world/scriptablePropsDAta.h"

namespace {

using parkline::gameProps;
using parkline::scriptablePropsDAta;

// Fills the shared prop list for one test and empties it again on destruction, because the list
// outlives the test. A test must keep one alive while it looks props up. Two entries carry number
// 18 on purpose, to show which of them a lookup picks.
struct Catalogue {
    Catalogue() {
        auto model = [](const char* name, glm::vec3 offset) {
            // The offset is captured by value because the template runs this function later, after
            // the call to model has returned.
            return platform::Template{name, [offset](platform::GameObject& root) {
                                          root.setLocalPosition(offset);
                                          root.engine().createObject("mesh", &root);
                                      }};
        };
        gameProps::objects() = {{model("Cone", {0, 0.5f, 0}), 30, "Cone"},
                                {model("Barrier", {0, 0, 0}), 18, "Barrier"},
                                {model("Other barrier", {0, 0, 0}), 18, "Second"}};
    }
    ~Catalogue() { gameProps::objects().clear(); }
};

TEST(PropsTool, LoadPropFirstMatchOrWarning) {
    Catalogue c;
    platform::LogCapture log;
    // Both barriers have number 18 and the earlier entry wins; the later one can still be reached
    // by its name, as the next line shows.
    EXPECT_EQ(scriptablePropsDAta::LoadProp(18)->propName, "Barrier");
    EXPECT_EQ(scriptablePropsDAta::LoadProp("Second")->propType, 18);
    EXPECT_EQ(scriptablePropsDAta::LoadProp(99), nullptr);
    EXPECT_TRUE(
        log.contains(platform::LogLevel::Warning, "Could not find prop with property number 99"));
    EXPECT_EQ(scriptablePropsDAta::LoadProp("Lamp"), nullptr);
    EXPECT_TRUE(
        log.contains(platform::LogLevel::Warning, "Could not find prop with property name Lamp"));
}

TEST(PropsTool, PlaceholderSpawnsItsTemplateAsChildAtTheTemplatePose) {
    Catalogue c;
    testing_support::TestEngine t;
    auto& holder = t.engine.createObject("holder");
    t.engine.construct([&] {
        holder.setLocalPosition({5, 0, 0});
        holder.addComponent<parkline::InstantiateProp>().prop = *scriptablePropsDAta::LoadProp(30);
    });
    ASSERT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(holder.child(0)->name(), "Cone");
    // The template's own offset is kept relative to the holder: (5, 0, 0) plus (0, 0.5, 0).
    EXPECT_EQ(holder.child(0)->position(), glm::vec3(5, 0.5f, 0));
    // Switching the holder off and on must not spawn a second child.
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_EQ(holder.childCount(), 1u);  // nothing more afterwards
}

// A root with children [prop, plain object, prop]: both props are recorded, in
// child order; the plain object takes no record's place.
TEST(PropsTool, RecordsEveryPlaceholderInChildOrder) {
    Catalogue c;
    testing_support::TestEngine t;
    auto& root = t.engine.createObject("layout");
    auto& out = t.engine.createObject("newProps");
    auto placeholder = [&](const char* name, int number, glm::vec3 at) {
        auto& o = t.engine.createObject(name, &root);
        o.setLocalPosition(at);
        auto& ip = o.addComponent<parkline::InstantiateProp>();
        // Number 0 leaves the component with its default prop, which gives a placeholder that was
        // never set.
        if (number) ip.prop = *scriptablePropsDAta::LoadProp(number);
    };
    placeholder("first", 30, {1, 0, 0});
    t.engine.createObject("plain", &root);
    placeholder("third", 18, {3, 0, 0});
    placeholder("unset", 0, {4, 0, 0});
    auto& tool = t.engine.createObject("tool").addComponent<scriptablePropsDAta>();
    tool.level = root.ref();
    tool.newProps = out.ref();

    // The order matters: clear the old lists, list the children, then turn the listed placeholders
    // into records.
    tool.deleteList();
    tool.setArray();
    // All four children are listed, but only the three with a placeholder component are counted.
    EXPECT_EQ(tool.childCounter, 3);
    EXPECT_EQ(tool.childOfLevel.size(), 4u);
    tool.saveDataProps();
    ASSERT_EQ(tool.scriptableProps.size(), 3u);
    EXPECT_EQ(tool.scriptableProps[0].name, "Cone");
    EXPECT_EQ(tool.scriptableProps[0].position, glm::vec3(1, 0, 0));
    // The plain object leaves no gap, so "third" lands in record 1, directly after "first".
    EXPECT_EQ(tool.scriptableProps[1].number, 18);
    EXPECT_EQ(tool.scriptableProps[1].position, glm::vec3(3, 0, 0));
    // An unset placeholder does take a record, filled with default values, so the records still
    // match the placeholders by index.
    EXPECT_EQ(tool.scriptableProps[2], scriptablePropsDAta::ScriptableProps{});

    tool.instantiateScriptableProps();
    // Three records give two objects, since the empty record creates nothing.
    ASSERT_EQ(out.childCount(), 2u);
    EXPECT_EQ(out.child(1)->position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(tool.instantiatedProps.size(), 2u);
    // Removes the created objects from the scene and also empties the tool's list of them, so no
    // references to deleted objects stay behind.
    tool.deleteObjects();
    EXPECT_EQ(out.childCount(), 0u);
    EXPECT_TRUE(tool.instantiatedProps.empty());
}

}  // namespace
