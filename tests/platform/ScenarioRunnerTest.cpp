/*
 * Runs small JSON scripts against a counter scene and checks the outcome, the error text and the
 * report. A script's presses, calls and notices end in one method of the scene's component, which
 * updates the count, the label and the prefs together, so a script can check one action in several
 * places. Passed, Failed and CannotRun are kept apart: a wrong expectation fails a run, while a
 * script that cannot be used is refused with a message. Each run gets a new engine and runner.
 */
#include <gtest/gtest.h>

#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/TestEngine.h"

using namespace platform;
using Json = ScenarioRunner::Json;

namespace {

// A tiny scene controller: a counter, a button that raises it and a label.
struct Counter : Component {
    std::string_view className() const override { return "Counter"; }
    int count = 0;
    Text* label = nullptr;
    // The handlers and fields capture this and read the members only when called, so label may
    // still be null while they are bound.
    void awake() override {
        bindHandler("Add", [this](int n) { bump(n); });
        bindHandler("Hide", [this] { engine().find("Plus")->setActive(false); });
        exposeField("count", [this] { return FieldValue{int64_t{count}}; });
        exposeField("ready", [this] { return FieldValue{count > 2}; });
    }
    void paused() override { bump(10); }
    // Needs label to be set, which buildCounterScene does right after adding the component. The
    // label text and the pref are written only here, so before the first bump the label does not
    // yet show a count.
    void bump(int n) {
        count += n;
        label->text = "Count " + std::to_string(count);
        engine().prefs().setInt("count", count);
    }
};

void buildCounterScene(Engine& e) {
    auto& root = e.createObject("Counter");
    auto& c = root.addComponent<Counter>();
    auto& label = e.createObject("Label", &root);
    c.label = &label.addComponent<Text>();
    auto& plus = e.createObject("Plus", &root);
    plus.addComponent<Button>().onClick([&c] { c.bump(1); });
    plus.addComponent<Image>().sprite = "plus";
    auto& locked = e.createObject("Locked", &root);
    locked.addComponent<Button>().interactable = false;
    // Adds 100 so that a press getting through to the locked button would show at once in the
    // count.
    locked.getComponent<Button>()->onClick([&c] { c.bump(100); });
}

struct Fixture {
    testing_support::TestEngine t;
    // Declared after t because it is built from t.engine; swapping the two would hand it an engine
    // that does not exist yet.
    ScenarioRunner runner{t.engine};
    Fixture() { t.engine.setBuildList({{"Counter", buildCounterScene}, {"Other", nullptr}}); }
    ScenarioRunner::Outcome run(const Json& script) { return runner.run(script.dump(), "test"); }
};

}  // namespace

TEST(ScenarioRunner, PressCallAndExpectTheSceneState) {
    Fixture f;
    // The count goes 0, 1 (Plus), still 1 (Locked), 3 (Add 2), which also turns ready true as 3 >
    // 2. After Hide the press on Plus leaves it at 3, and the paused notice adds 10 to make 13.
    // The pref named absent was never written and reads as 0.
    const Json script = {
        {"steps",
         {{{"press", "Plus"}},
          {{"press", "Locked"}},
          {{"call", "Counter.Add"}, {"arg", 2}},
          {{"frames", 1}},
          {{"expect",
            {{"text", {{"Label", "Count 3"}}},
             {"sprite", {{"Plus", "plus"}}},
             {"interactable", {{"Locked", false}, {"Plus", true}}},
             {"field", {{"Counter.count", 3}, {"Counter.ready", true}}},
             {"prefs", {{"count", 3}, {"absent", 0}}}}}},
          {{"call", "Counter.Hide"}},
          {{"press", "Plus"}},  // hidden: does nothing
          {{"expect", {{"inactive", {"Plus"}}, {"field", {{"Counter.count", 3}}}}}},
          {{"notice", "paused"}},
          {{"expect", {{"field", {{"Counter.count", 13}}}}}}}}};
    EXPECT_EQ(f.run(script), ScenarioRunner::Passed)
        << f.runner.error() << f.runner.report().dump(1);
}

TEST(ScenarioRunner, FailuresCarryStepExpectedAndActual) {
    Fixture f;
    // Steps are numbered from 0, so the wait is step 0 and the failing expectation is step 1.
    // Nothing raises the counter, hence the actual value 0.
    const Json script = {
        {"steps", {{{"wait", 0.5}}, {{"expect", {{"field", {{"Counter.count", 7}}}}}}}}};
    ASSERT_EQ(f.run(script), ScenarioRunner::Failed);
    const Json failures = f.runner.report()["failures"];
    // Must stop the test on a mismatch, because failures[0] is read next and an empty list has no
    // such element.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["step"], 1);
    EXPECT_EQ(failures[0]["expected"], 7);
    EXPECT_EQ(failures[0]["actual"], 0);
}

TEST(ScenarioRunner, BadScriptsNameTheStepAndTheProblem) {
    struct Case {
        Json script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"steps", {{{"wait", 1}}, {{"fly", 1}}}}}, "step 1: unknown step \"fly\""},
        {{{"steps", {{{"call", "Counter.Nope"}}}}}, "step 0: unknown handler \"Counter.Nope\""},
        {{{"steps", {{{"expect", {{"field", {{"Counter.nope", 1}}}}}}}}},
         "step 0: unknown field \"Counter.nope\""},
        {{{"steps", {{{"expect", {{"colour", 1}}}}}}}, "step 0: unknown expectation \"colour\""},
        {{{"steps", {{{"wait", "long"}}}}}, "step 0: \"wait\" must be a number"},
        {{{"steps", {{{"notice", "napping"}}}}}, "step 0: unknown notice \"napping\""},
        {{{"scene", "Nowhere"}}, "unknown scene \"Nowhere\""},
        {{{"speed", 3}}, "unknown top-level key \"speed\""},
        {{{"device", {{"cores", 3}}}}, "unknown device key \"cores\""},
    };
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_EQ(f.run(c.script), ScenarioRunner::CannotRun) << c.message;
        // Looks for the message inside the error, so the runner may put other text around it.
        EXPECT_NE(f.runner.error().find(c.message), std::string::npos)
            << f.runner.error() << " lacks " << c.message;
    }
}

TEST(ScenarioRunner, WaitsStepWholeFramesAndDeviceSettingsApply) {
    Fixture f;
    const Json script = {{"frame_dt", 0.02},
                         {"device", {{"screen", {2400, 1080}}, {"online", false}}},
                         {"steps", {{{"wait", 1.0}}, {{"set", {{"online", true}}}}}}};
    ASSERT_EQ(f.run(script), ScenarioRunner::Passed) << f.runner.error();
    // 1.0 s at 0.02 s a frame is exactly 50 frames; the set step after the wait adds none.
    EXPECT_EQ(f.t.engine.clock().frameCount(), 50u);
    EXPECT_EQ(f.t.device.screen().width, 2400);
    EXPECT_TRUE(f.t.device.online);
}

// A stray byte (in the script, a data file or a log line) reaches the report
// as U+FFFD; printing the report never fails.
TEST(ScenarioRunner, BadBytesInTextsNeverBreakTheReport) {
    const std::string badScript = "{\"steps\": [{\"wait\": \"\xff\"}]}";
    Fixture bad;
    // The raw text goes straight to the runner, since the byte 0xff is never valid UTF-8 and
    // Fixture::run would have to dump it from a Json first.
    EXPECT_EQ(bad.runner.run(badScript, "bad.json"), ScenarioRunner::CannotRun);
    std::string text;
    EXPECT_NO_THROW(text = bad.runner.report().dump());
    EXPECT_NE(text.find("bad.json"), std::string::npos) << text;

    Fixture logged;
    const Json script = {{"steps", {{{"wait", 0.1}}}}};
    // The byte c3 announces a second byte, but "(" is not one, so c3 alone is replaced and "("
    // stays. The bytes ed a0 80 would encode a surrogate, which UTF-8 forbids, and each becomes
    // its own U+FFFD: one mark, then three.
    Log::error("level \xc3( \xed\xa0\x80 file");  // cut sequence, surrogate
    EXPECT_EQ(logged.run(script), ScenarioRunner::Passed);
    EXPECT_NO_THROW(text = logged.runner.report().dump());
    EXPECT_NE(text.find("level \xEF\xBF\xBD( \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD file"),
              std::string::npos)
        << text;
}

// Values a script may not use: each is refused as a script error (exit 2)
// instead of hanging, running nothing or being cut to another value.
TEST(ScenarioRunner, OutOfRangeValuesAreScriptErrors) {
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    struct Case {
        std::string script;
        std::string message;
    };
    // Raw strings keep each number exactly as written. Two waits of 50000 s pass singly but total
    // 100000 s, more than the 86400 s of a day. The argument 4294967297 is 2^32 + 1 and would turn
    // into 1 if cut to 32 bits.
    const std::vector<Case> cases = {
        {R"({"comment": )" + deep + "}", "nested deeper than 64"},
        {R"({"steps": [{"wait": 1e12}]})", "cannot wait longer than"},
        {R"({"steps": [{"wait": 1e300}]})", "cannot wait longer than"},
        {R"({"steps": [{"wait": 50000}, {"wait": 50000}]})", "longer than a day of game time"},
        {R"({"steps": [{"frames": 1000000000000000}]})", "longer than a day of game time"},
        {R"({"steps": [{"frames": 18446744073709551615}]})", "\"frames\" must be a whole number"},
        {R"({"frame_dt": 1e-9, "steps": [{"wait": 1}]})", "\"frame_dt\" must be in [0.0001, 1]"},
        {R"({"frame_dt": 5e-324, "steps": [{"wait": 1}]})", "\"frame_dt\" must be in [0.0001, 1]"},
        {R"({"steps": [{"call": "Counter.Add", "arg": 4294967297}]})",
         "\"arg\" must be a whole number"},
        {R"({"steps": [{"set": {"time_scale": -1}}]})", "\"time_scale\" must be finite and >= 0"},
        {R"({"device": {"memory_mb": 1e300}})", "\"memory_mb\": the memory must be"},
        {R"({"device": {"memory_mb": -5}})", "\"memory_mb\": the memory must be"},
        {R"({"device": {"screen": [0, 0]}})", "\"screen\": the screen must be whole pixels"},
        {R"({"device": {"screen": [-5, 3]}})", "\"screen\": the screen must be whole pixels"},
        {R"({"device": {"screen": [1e300, 1e300]}})",
         "\"screen\": the screen must be whole pixels"},
        {R"({"prefs": {"coins": 18446744073709551615}})",
         "pref \"coins\" is outside the 32-bit range"},
    };
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_EQ(f.runner.run(c.script, "t"), ScenarioRunner::CannotRun) << c.message;
        EXPECT_NE(f.runner.error().find(c.message), std::string::npos)
            << f.runner.error() << " lacks " << c.message;
        // The width keeps its default of 1280, so a refused screen size leaves the device as it
        // was.
        EXPECT_EQ(f.t.device.screen().width, 1280) << c.message;
        // Only bump writes this pref, so 0 shows that the refused call to Counter.Add did not run
        // with a shortened argument.
        EXPECT_EQ(f.t.engine.prefs().getInt("count"), 0) << c.message;
    }
}
