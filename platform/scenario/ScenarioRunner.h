// Runs the game headless from a JSON script: initial prefs and device, a
// start scene, then steps (wait, press, call, load, set, expect, dump, plus
// steps that content registers). Produces a JSON report; see
// docs/scenarios.md for the format.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/scenario/ScenarioError.h"

namespace platform {

class ScenarioRunner {
public:
    using Json = nlohmann::json;
    enum Outcome { Passed = 0, Failed = 1, CannotRun = 2 };

    // A step handler gets the step's value (the JSON under its key). It throws
    // ScenarioError for a value it cannot use.
    using StepFn = std::function<void(const Json& value, ScenarioRunner& runner)>;
    // Resolves an object reference given as a JSON object (for example
    // {"model": 3, "index": 0}); returns nullptr when it does not apply.
    using ResolverFn = std::function<GameObject*(const Json& ref, ScenarioRunner& runner)>;
    // An extra expectation key: checks `expected` and calls runner.fail() for
    // each part that does not hold.
    using ExpectFn = std::function<void(const Json& expected, ScenarioRunner& runner)>;

    // `engine` is set up by the caller (build list, systems); the runner uses
    // its prefs and device.
    explicit ScenarioRunner(Engine& engine);

    void addStep(std::string name, StepFn fn);
    void addResolver(ResolverFn fn);
    void addExpectation(std::string name, ExpectFn fn);
    // Runs once before the script's prefs are written, with the start scene's
    // name and the script's device applied: what a fresh store holds when the
    // game is entered there goes underneath the script's own values.
    using FreshStartFn = std::function<void(const std::string& startScene)>;
    void onFreshStart(FreshStartFn fn) { freshStart_ = std::move(fn); }
    // An extra top-level key, applied after "prefs" and "device" and before
    // the start scene loads.
    void addTopLevel(std::string name, StepFn fn);

    // Parses and runs the script text. `source` names it in messages.
    Outcome run(const std::string& text, const std::string& source);
    Json report() const;
    const std::string& error() const { return error_; }

    // ---- For step and expectation handlers ----
    Engine& engine() { return engine_; }
    double frameSeconds() const { return frameDt_; }
    // Whole frames of frameSeconds() covering `seconds`. A scenario runs at
    // most kMaxSeconds of frames in all; asking for more is a script error.
    void advance(double seconds);
    void frames(long long n);
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    // A shorter budget, for harnesses that run many scripts.
    void setMaxSeconds(double seconds) { maxSeconds_ = seconds; }
    static constexpr double kMinFrameDt = 1e-4, kMaxFrameDt = 1;
    // An integer within [lo, hi], else a script error naming `what`.
    static int64_t wholeNumber(const Json& v, const std::string& what, int64_t lo, int64_t hi);
    // An object named by a string (first active object of that name) or by a
    // reference object; throws ScenarioError when nothing matches. With
    // `activeOnly` false, inactive objects are found too.
    GameObject& object(const Json& ref, bool activeOnly = true);
    GameObject* tryObject(const Json& ref, bool activeOnly = true);
    // Records a failed expectation of the current step.
    void fail(const std::string& what, const Json& expected, const Json& actual);
    int stepIndex() const { return step_; }
    const LogCapture& log() const { return log_; }

private:
    void applyTopLevel(const Json& script);
    void applyDevice(const Json& device);
    void runStep(const Json& step);
    void expect(const Json& expectations);
    Component* findComponent(std::string_view className) const;
    static Json fieldToJson(const FieldValue& v);
    static bool sameValue(const Json& expected, const Json& actual);
    Json dump() const;
    Json objectTree(const GameObject& o) const;

    Engine& engine_;
    LogCapture log_;
    double frameDt_ = 1.0 / 60.0;
    double maxSeconds_ = kMaxSeconds;
    long long framesLeft_ = 0;  // of the maxSeconds_ budget, set with frame_dt
    int step_ = -1;
    std::map<std::string, StepFn, std::less<>> steps_;
    std::vector<ResolverFn> resolvers_;
    std::map<std::string, ExpectFn, std::less<>> expectations_;
    std::map<std::string, StepFn, std::less<>> topLevel_;
    Json failures_ = Json::array();
    Json dumps_ = Json::array();
    std::string error_;
    FreshStartFn freshStart_;
};

}  // namespace platform
