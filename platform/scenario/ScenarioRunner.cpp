/*
 * Drives the engine through a JSON script and gathers what went wrong. run() parses the text,
 * applyTopLevel() puts the settings in place and loads the start scene, then runStep() takes the
 * steps in order; wait, frames and load pass time through frames(), which charges one shared
 * budget. A script that cannot be carried out throws ScenarioError, which run() turns into error_
 * and CannotRun. An expectation that does not hold is only added to failures_, and the script goes
 * on. Handlers are registered before run(), and report() is read after it.
 */
#include "platform/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/anim/AnimController.h"
#include "platform/data/JsonFile.h"
#include "platform/device/DeviceLimits.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// The engine's notices by the name of the hook each calls.
constexpr std::pair<std::string_view, Engine::Notice> kNotices[] = {
    {"focusLost", Engine::Notice::FocusLost},
    {"focusRegained", Engine::Notice::FocusRegained},
    {"paused", Engine::Notice::Paused},
    {"resumed", Engine::Notice::Resumed},
    {"quitRequested", Engine::Notice::QuitRequested},
    {"sceneUnloading", Engine::Notice::SceneUnloading},
};

using Json = ScenarioRunner::Json;

// Steps count from 0, as in the "step" entries of failures and dumps.
std::string where(int step) {
    return "step " + std::to_string(step);
}

// Line and column of a byte offset, for parse errors.
std::pair<int, int> lineColumn(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < text.size() && i + 1 < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

double number(const Json& v, const std::string& what) {
    if (!v.is_number()) throw ScenarioError(what + " must be a number, got " + v.dump());
    const double d = v.get<double>();
    // Callers compare the result with limits and cast it to int, which needs a finite value.
    if (!std::isfinite(d)) throw ScenarioError(what + " must be finite");
    return d;
}

// The result refers into v, so v must outlive its use.
const std::string& text(const Json& v, const std::string& what) {
    if (!v.is_string()) throw ScenarioError(what + " must be a text, got " + v.dump());
    return v.get_ref<const std::string&>();
}

int32_t prefValue(const Json& v, const std::string& key) {
    if (!v.is_number_integer())
        throw ScenarioError("pref \"" + key + "\" must be an integer, got " + v.dump());
    // A value held unsigned is compared as uint64_t: read as int64_t, 18446744073709551615 would
    // turn into -1 and pass.
    const bool fits = v.is_number_unsigned()
                          ? v.get<uint64_t>() <= uint64_t(INT32_MAX)
                          : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
    if (!fits) throw ScenarioError("pref \"" + key + "\" is outside the 32-bit range");
    return static_cast<int32_t>(v.get<int64_t>());
}

// An empty problem text means the value was accepted.
void check(const std::string& problem, const std::string& what) {
    if (!problem.empty()) throw ScenarioError(what + ": " + problem);
}

// "outcome" is read by the test harness (expected exit code and message).
const char* kTopLevel[] = {"prefs", "device", "frame_dt", "scene", "steps", "comment", "outcome"};

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine) : engine_(engine) {}

// A second handler under the same name replaces the first. runStep() tries the built-in kinds
// before this map, so a handler named "wait" is never reached.
void ScenarioRunner::addStep(std::string name, StepFn fn) {
    steps_[std::move(name)] = std::move(fn);
}
// Resolvers are asked in the order they were added, and the first to return an object wins.
void ScenarioRunner::addResolver(ResolverFn fn) {
    resolvers_.push_back(std::move(fn));
}
// As with steps, expect() looks at its built-in keys first.
void ScenarioRunner::addExpectation(std::string name, ExpectFn fn) {
    expectations_[std::move(name)] = std::move(fn);
}
void ScenarioRunner::addTopLevel(std::string name, StepFn fn) {
    topLevel_[std::move(name)] = std::move(fn);
}

int64_t ScenarioRunner::wholeNumber(const Json& v, const std::string& what, int64_t lo,
                                    int64_t hi) {
    // Integers past the signed 64-bit range arrive unsigned.
    const bool whole =
        v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT64_MAX) : v.is_number_integer();
    // The 0 only fills in for an unusable value, which the test below refuses whatever the range.
    // A number written as 3.0 is a float to the JSON library and is refused too.
    const int64_t i = whole ? v.get<int64_t>() : 0;
    if (!whole || i < lo || i > hi)
        throw ScenarioError(what + " must be a whole number in [" + std::to_string(lo) + ", " +
                            std::to_string(hi) + "], got " + v.dump());
    return i;
}

// Here `source` is the script text and `name` the label used in messages. Failures, dumps and the
// error gather in members that are not cleared here, so each script needs a new runner.
ScenarioRunner::Outcome ScenarioRunner::run(const std::string& source, const std::string& name) {
    auto parsed = JsonFile::parse(source, name);
    if (!parsed.json) {
        error_ = parsed.error;
        if (parsed.errorAt) {
            auto [line, column] = lineColumn(source, *parsed.errorAt);
            // Cutting name.size() + 2 characters relies on parsed.error starting with the name and
            // ": ". Without the cut the name would appear twice, once before the position and once
            // after it.
            error_ = name + ": bad JSON at line " + std::to_string(line) + ", column " +
                     std::to_string(column) + ": " + parsed.error.substr(name.size() + 2);
        }
        return CannotRun;
    }
    const Json& script = *parsed.json;
    // A first budget from the default frame time: 86400 s at 1/60 s is 5184000 frames. It must be
    // set before applyTopLevel(), whose handlers may already run frames.
    framesLeft_ = static_cast<long long>(maxSeconds_ / frameDt_);
    try {
        if (!script.is_object()) throw ScenarioError("the script must be a JSON object");
        applyTopLevel(script);
        // A missing "steps" counts as an empty list, so such a script just sets up and loads its
        // scene.
        const Json& steps = script.value("steps", Json::array());
        if (!steps.is_array()) throw ScenarioError("\"steps\" must be a list");
        // The counter is a member so that fail() and the dump step can tag their entries with it.
        // It is still -1 while the top-level keys are applied.
        for (step_ = 0; step_ < static_cast<int>(steps.size()); ++step_) {
            try {
                runStep(steps[step_]);
            } catch (const ScenarioError& e) {
                // The step number is added here, so the code that throws need not know it; with
                // the name put in front below, a message reads "name: step 2: cause".
                throw ScenarioError(where(step_) + ": " + e.what());
            } catch (const Json::exception& e) {
                // A handler or check that reads a JSON value as the wrong type ends up here and
                // counts as a script error like the others.
                throw ScenarioError(where(step_) + ": " + e.what());
            }
        }
    } catch (const ScenarioError& e) {
        error_ = Log::printable(name + ": " + e.what());
        return CannotRun;
    }
    // Failed expectations do not stop the steps, so the outcome is settled only at the end.
    return failures_.empty() ? Passed : Failed;
}

// The order matters. Keys are checked before anything changes, so a misspelt one has no effect.
// The frame time comes before handlers that may run frames, and the device before the handlers and
// the fresh start hook that may read it. The hook runs before the script's prefs so that these
// overwrite what it stored, and the scene loads last so that it starts with all of this in place.
void ScenarioRunner::applyTopLevel(const Json& script) {
    for (auto& [key, value] : script.items()) {
        if (std::find(std::begin(kTopLevel), std::end(kTopLevel), key) == std::end(kTopLevel) &&
            !topLevel_.contains(key))
            throw ScenarioError("unknown top-level key \"" + key + "\"");
    }
    if (script.contains("frame_dt")) {
        frameDt_ = number(script["frame_dt"], "\"frame_dt\"");
        if (!(frameDt_ >= kMinFrameDt && frameDt_ <= kMaxFrameDt))
            throw ScenarioError("\"frame_dt\" must be in [0.0001, 1] seconds");
        // The budget is counted in frames, so a new frame time needs a new count: with 0.5 s a day
        // is 172800 frames.
        framesLeft_ = static_cast<long long>(maxSeconds_ / frameDt_);
    }
    if (script.contains("device")) applyDevice(script["device"]);
    // The map goes through its keys in sorted order, whatever the order of registration or in the
    // script. These handlers run before the fresh start hook and before the script's prefs are
    // written.
    for (auto& [key, fn] : topLevel_)
        if (script.contains(key)) {
            try {
                fn(script[key], *this);
            } catch (const ScenarioError& e) {
                throw ScenarioError("\"" + key + "\": " + e.what());
            }
        }
    std::string scene;
    if (script.contains("scene")) {
        scene = text(script["scene"], "\"scene\"");
    } else if (!engine_.buildList().empty()) {
        scene = engine_.buildList().front().name;
    }
    if (engine_.sceneIndex(scene) < 0) throw ScenarioError("unknown scene \"" + scene + "\"");
    // The shape is checked ahead of the hook, so a malformed "prefs" stops the script before the
    // hook has run.
    if (script.contains("prefs") && !script["prefs"].is_object())
        throw ScenarioError("\"prefs\" must be an object");
    if (freshStart_) freshStart_(scene);
    if (script.contains("prefs"))
        for (auto& [key, value] : script["prefs"].items())
            engine_.prefs().setInt(key, prefValue(value, key));
    engine_.loadSceneNow(scene);
}

// Serves the top-level "device" and the "set" step alike and changes only the keys given. Each key
// is applied as it is met, so those before a bad one stay changed when it throws.
void ScenarioRunner::applyDevice(const Json& device) {
    if (!device.is_object()) throw ScenarioError("\"device\" must be an object");
    Device& d = engine_.device();
    for (auto& [key, value] : device.items()) {
        if (key == "processor") {
            d.processorName = text(value, "processor");
        } else if (key == "gpu") {
            d.graphicsDeviceName = text(value, "gpu");
        } else if (key == "graphics_api") {
            d.graphicsApiName = text(value, "graphics_api");
        } else if (key == "memory_mb") {
            const double mb = number(value, "memory_mb");
            // Checked while still a double, because casting one outside the range of int is
            // undefined in C++. The screen size below follows the same order.
            check(DeviceLimits::memoryProblem(mb), "\"memory_mb\"");
            d.systemMemoryMb = static_cast<int>(mb);
        } else if (key == "online") {
            if (!value.is_boolean()) throw ScenarioError("\"online\" must be true or false");
            d.online = value.get<bool>();
        } else if (key == "screen") {
            if (!value.is_array() || value.size() != 2)
                throw ScenarioError("\"screen\" must be [width, height]");
            const double w = number(value[0], "screen width");
            const double h = number(value[1], "screen height");
            check(DeviceLimits::screenProblem(w, h), "\"screen\"");
            // The current full-screen flag is passed back in, so only the size is asked to change.
            d.setResolution(static_cast<int>(w), static_cast<int>(h), d.screen().fullScreen);
        } else {
            throw ScenarioError("unknown device key \"" + key + "\"");
        }
    }
}

// Rounds to the nearest whole frame. At 1/60 s, waiting 0.5 s runs 30 frames, 0.02 s (1.2 frames)
// runs one and 0.005 s (0.3) runs none.
void ScenarioRunner::advance(double seconds) {
    if (seconds < 0) throw ScenarioError("cannot wait a negative time");
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    // The limit also keeps the quotient within what llround() can return.
    if (!(seconds <= maxSeconds_))
        throw ScenarioError("cannot wait longer than " +
                            std::to_string(static_cast<long long>(maxSeconds_)) + " s");
    frames(static_cast<long long>(std::llround(seconds / frameDt_)));
}

void ScenarioRunner::frames(long long n) {
    if (n < 0 || n > framesLeft_)
        throw ScenarioError("the scenario would run longer than " +
                            std::string(maxSeconds_ == kMaxSeconds ? "a day of game time (" : "(") +
                            std::to_string(static_cast<long long>(maxSeconds_)) + " s)");
    // The whole count is charged up front, even if a quit ends the loop early.
    framesLeft_ -= n;
    // Once the engine reports a quit no more frames run, but the script's later steps are still
    // carried out.
    for (long long i = 0; i < n && !engine_.quitRequested(); ++i)
        engine_.step(frameDt_);
}

// Returns null when nothing matches, which the "active" and "inactive" expectations use as an
// answer; object() turns it into an error. A reference of any other JSON type throws in both.
GameObject* ScenarioRunner::tryObject(const Json& ref, bool activeOnly) {
    if (ref.is_string()) {
        const auto& name = ref.get_ref<const std::string&>();
        return activeOnly ? engine_.find(name) : engine_.findAny(name);
    }
    // The first resolver to return an object settles the matter: if that object is inactive and
    // only active ones are wanted, the result is null and later resolvers are not asked.
    if (ref.is_object()) {
        // Resolvers name objects shown or not; an active-only lookup keeps
        // the ones active in the tree, as it does for names.
        for (auto& r : resolvers_)
            if (GameObject* o = r(ref, *this))
                return !activeOnly || o->activeInTree() ? o : nullptr;
        return nullptr;
    }
    throw ScenarioError("an object is named by a text or an object, got " + ref.dump());
}

GameObject& ScenarioRunner::object(const Json& ref, bool activeOnly) {
    if (GameObject* o = tryObject(ref, activeOnly)) return *o;
    throw ScenarioError(std::string("no ") + (activeOnly ? "active " : "") + "object " +
                        ref.dump());
}

// Stores the mismatch instead of throwing, so the remaining checks and steps still run. One entry
// is enough for run() to return Failed.
void ScenarioRunner::fail(const std::string& what, const Json& expected, const Json& actual) {
    failures_.push_back(
        {{"step", step_}, {"expect", what}, {"expected", expected}, {"actual", actual}});
}

// Prefers the first active and enabled component of the class and otherwise takes the first other
// one, so that calls and field checks can reach a component that is switched off. Destroyed
// objects and components are passed over.
Component* ScenarioRunner::findComponent(std::string_view className) const {
    Component* fallback = nullptr;
    Component* found = nullptr;
    engine_.forEachObject([&](GameObject& o) {
        // A return from the lambda ends the visit of one object, not the walk, so the test of
        // `found` keeps later objects from replacing the first match.
        if (found || o.destroyed()) return;
        for (auto& c : o.components()) {
            if (c->destroyed() || c->className() != className) continue;
            if (c->activeAndEnabled()) {
                found = c.get();
                return;
            }
            if (!fallback) fallback = c.get();
        }
    });
    return found ? found : fallback;
}

void ScenarioRunner::runStep(const Json& step) {
    // One key names the step; "call" may carry "arg", any step a "comment".
    if (!step.is_object()) throw ScenarioError("a step is an object, got " + step.dump());
    std::string kind;
    for (auto& [key, v] : step.items()) {
        // Beside any other kind "arg" counts as a kind itself, so {"wait": 1, "arg": 2} is refused
        // for having two.
        if (key == "comment" || (key == "arg" && step.contains("call"))) continue;
        if (!kind.empty())
            throw ScenarioError("a step has one kind, got \"" + kind + "\" and \"" + key + "\"");
        kind = key;
    }
    // A step that holds nothing but a comment is refused here too.
    if (kind.empty()) throw ScenarioError("empty step " + step.dump());
    const Json& value = step[kind];
    if (kind == "wait") {
        advance(number(value, "\"wait\""));
    } else if (kind == "frames") {
        // There is no upper limit of its own here; frames() compares the count with what is left
        // of the budget.
        frames(wholeNumber(value, "\"frames\"", 0, INT64_MAX));
    } else if (kind == "press") {
        // Inactive objects are looked up too, so pressing a hidden button is not a script error. A
        // missing object or one without a button is.
        GameObject* o = tryObject(value, false);
        if (!o) throw ScenarioError("no object " + value.dump() + " to press");
        auto* button = o->getComponent<Button>();
        if (!button) throw ScenarioError("object " + value.dump() + " has no button");
        button->click();  // does nothing when hidden or not interactable
    } else if (kind == "call") {
        const std::string& target = text(value, "\"call\"");
        // The split is at the first dot: "A.b.c" means handler "b.c" of class "A".
        auto dot = target.find('.');
        if (dot == std::string::npos)
            throw ScenarioError("\"call\" names Class.Handler, got \"" + target + "\"");
        Component* c = findComponent(std::string_view(target).substr(0, dot));
        if (!c) throw ScenarioError("no component of class \"" + target.substr(0, dot) + "\"");
        const Component::Handler* h = c->handler(std::string_view(target).substr(dot + 1));
        if (!h) throw ScenarioError("unknown handler \"" + target + "\"");
        // The limits make the cast to int below exact. Without "arg" the handler gets 0.
        const int64_t arg =
            step.contains("arg") ? wholeNumber(step["arg"], "\"arg\"", INT32_MIN, INT32_MAX) : 0;
        h->call(static_cast<int>(arg));
    } else if (kind == "notice") {
        const std::string& name = text(value, "\"notice\"");
        const auto* n = std::find_if(std::begin(kNotices), std::end(kNotices),
                                     [&](const auto& k) { return k.first == name; });
        if (n == std::end(kNotices)) throw ScenarioError("unknown notice \"" + name + "\"");
        // A quit goes through requestQuit() and not a bare notify(), as it is a request to the
        // engine and not only news for the hooks.
        if (n->second == Engine::Notice::QuitRequested)
            engine_.requestQuit();
        else
            engine_.notify(n->second);
    } else if (kind == "load") {
        const std::string& scene = text(value, "\"load\"");
        // Checked before the request, so that an unknown scene is reported against this step.
        if (engine_.sceneIndex(scene) < 0) throw ScenarioError("unknown scene \"" + scene + "\"");
        engine_.loadScene(scene);
        // Gives the engine one step to act on the request before the script goes on. The frame is
        // charged to the budget like any other.
        frames(1);
    } else if (kind == "set") {
        if (!value.is_object()) throw ScenarioError("\"set\" must be an object");
        // Only "time_scale" is handled here; the rest is collected and passed on, so unknown keys
        // are refused by applyDevice(). The time scale is therefore already changed when a device
        // key turns out bad.
        Json device = Json::object();
        for (auto& [key, v] : value.items()) {
            if (key == "time_scale") {
                if (!engine_.clock().setTimeScale(number(v, "time_scale")))
                    throw ScenarioError("\"time_scale\" must be finite and >= 0");
            } else
                device[key] = v;
        }
        if (!device.empty()) applyDevice(device);
    } else if (kind == "expect") {
        expect(value);
    } else if (kind == "dump") {
        // Copies the state as it is at this step, so later steps do not alter the entry.
        dumps_.push_back({{"step", step_}, {"state", dump()}});
    } else if (auto custom = steps_.find(kind); custom != steps_.end()) {
        custom->second(value, *this);
    } else {
        throw ScenarioError("unknown step \"" + kind + "\"");
    }
}

// A value that differs goes to fail() and the next key is checked, so one step can record several
// failures. An expectation that makes no sense, such as an unknown key or a missing object, throws
// and ends the script.
void ScenarioRunner::expect(const Json& e) {
    if (!e.is_object()) throw ScenarioError("\"expect\" must be an object");
    for (auto& [key, value] : e.items()) {
        if (key == "prefs") {
            if (!value.is_object()) throw ScenarioError("expect \"prefs\" must be an object");
            for (auto& [k, v] : value.items()) {
                const int32_t want = prefValue(v, k);
                const int32_t got = engine_.prefs().getInt(k);
                if (got != want) fail("prefs." + k, want, got);
            }
        } else if (key == "log" || key == "no_log") {
            if (!value.is_array()) throw ScenarioError("expect \"" + key + "\" must be a list");
            for (const Json& line : value) {
                bool seen;
                if (line.is_string()) {
                    // A bare text is looked up without a level; the object form asks for one
                    // level, "info" when none is given.
                    seen = log_.contains(line.get<std::string>());
                } else if (line.is_object() && line.contains("text")) {
                    const std::string level = line.value("level", "info");
                    // An unknown word falls through to Info here, but the check below throws
                    // before lv is used.
                    const LogLevel lv = level == "error"     ? LogLevel::Error
                                        : level == "warning" ? LogLevel::Warning
                                                             : LogLevel::Info;
                    if (level != "error" && level != "warning" && level != "info")
                        throw ScenarioError("unknown log level \"" + level + "\"");
                    seen = log_.contains(lv, text(line["text"], "log text"));
                } else {
                    throw ScenarioError("a log line is a text or {level, text}, got " +
                                        line.dump());
                }
                // One test serves both keys: it fails for a line not seen under "log" and for a
                // line seen under "no_log".
                if (seen != (key == "log")) fail(key, line, seen ? "seen" : "not seen");
            }
        } else if (key == "active" || key == "inactive") {
            if (!value.is_array()) throw ScenarioError("expect \"" + key + "\" must be a list");
            for (const Json& ref : value) {
                // A name that matches nothing gives null as well, so "inactive" also holds for an
                // object that does not exist.
                const bool active = tryObject(ref, true) != nullptr;
                if (active != (key == "active")) fail(key, ref, active ? "active" : "inactive");
            }
        } else if (key == "text" || key == "sprite" || key == "interactable") {
            if (!value.is_object()) throw ScenarioError("expect \"" + key + "\" must be an object");
            for (auto& [name, want] : value.items()) {
                // Inactive objects are accepted, so hidden labels and buttons can be checked. The
                // name is a JSON key and so always a text; reference objects cannot be used in
                // these three.
                GameObject& o = object(Json(name), false);
                Json got;
                if (key == "text") {
                    auto* t = o.getComponent<Text>();
                    if (!t) throw ScenarioError("object \"" + name + "\" has no text");
                    got = t->text;
                } else if (key == "sprite") {
                    auto* img = o.getComponent<Image>();
                    if (!img) throw ScenarioError("object \"" + name + "\" has no image");
                    got = img->sprite;
                } else {
                    auto* b = o.getComponent<Button>();
                    if (!b) throw ScenarioError("object \"" + name + "\" has no button");
                    got = b->interactable;
                }
                if (!sameValue(want, got)) fail(key + "." + name, want, got);
            }
        } else if (key == "scene") {
            if (engine_.activeScene() != text(value, "expect \"scene\""))
                fail("scene", value, engine_.activeScene());
        } else if (key == "screen") {
            if (!value.is_array() || value.size() != 2)
                throw ScenarioError("expect \"screen\" must be [width, height]");
            const ScreenMode r = engine_.device().renderResolution();
            const Json got = Json::array({r.width, r.height});
            if (!sameValue(value[0], got[0]) || !sameValue(value[1], got[1]))
                fail("screen", value, got);
        } else if (key == "count") {
            if (!value.is_object()) throw ScenarioError("expect \"count\" must be an object");
            for (auto& [counted, want] : value.items()) {
                const std::string& name = counted;  // a lambda may not name a binding (clang 14)
                int64_t got = 0;
                // Only destroyed objects are left out; being inactive is no reason to skip one.
                // Expecting 0 checks that none of that name remains.
                engine_.forEachObject([&](GameObject& o) {
                    if (!o.destroyed() && o.name() == name) ++got;
                });
                if (!sameValue(want, got)) fail("count." + name, want, got);
            }
        } else if (key == "time_scale") {
            if (!sameValue(value, engine_.clock().timeScale()))
                fail("time_scale", value, engine_.clock().timeScale());
        } else if (key == "field") {
            if (!value.is_object()) throw ScenarioError("expect \"field\" must be an object");
            for (auto& [name, want] : value.items()) {
                auto dot = name.find('.');
                if (dot == std::string::npos)
                    throw ScenarioError("a field is named Class.field, got \"" + name + "\"");
                // The same lookup as the "call" step, so after a call this reads the field of the
                // component that was called, provided the same one is still the preferred match.
                Component* c = findComponent(std::string_view(name).substr(0, dot));
                if (!c)
                    throw ScenarioError("no component of class \"" + name.substr(0, dot) + "\"");
                const Component::Field* f = c->field(std::string_view(name).substr(dot + 1));
                if (!f) throw ScenarioError("unknown field \"" + name + "\"");
                const Json got = fieldToJson(f->get());
                if (!sameValue(want, got)) fail("field." + name, want, got);
            }
        } else if (auto custom = expectations_.find(key); custom != expectations_.end()) {
            custom->second(value, *this);
        } else {
            throw ScenarioError("unknown expectation \"" + key + "\"");
        }
    }
}

// Each type a FieldValue can hold must convert to Json, or this does not compile.
Json ScenarioRunner::fieldToJson(const FieldValue& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

// Numbers match within 0.0001 whatever their JSON type, so 1 equals 1.0, and 0.1 equals a float
// field that reads back as 0.10000000149. The margin is absolute: 0.00005 passes for 0. Everything
// else must match in type and value, so "1" and true both differ from 1.
bool ScenarioRunner::sameValue(const Json& expected, const Json& actual) {
    if (expected.is_number() && actual.is_number())
        return std::abs(expected.get<double>() - actual.get<double>()) <= 1e-4;
    return expected == actual;
}

// Writes an object and, by recursion, all its children. "active" is the object's own switch, so a
// child under a hidden parent can still show true. The default tag and empty lists are left out to
// keep dumps short.
Json ScenarioRunner::objectTree(const GameObject& o) const {
    Json node = {{"name", o.name()}, {"active", o.activeSelf()}};
    if (o.tag() != "Untagged") node["tag"] = o.tag();
    Json comps = Json::array();
    for (auto& c : o.components()) {
        Json comp = {{"class", std::string(c->className())}};
        // The first assignment creates "fields", so a component without fields has no such key.
        for (const auto& f : c->fields())
            comp["fields"][f.name] = fieldToJson(f.get());
        // The cast also matches classes derived from Text, whose className() may differ; the same
        // goes for Image below.
        if (auto* t = dynamic_cast<const Text*>(c.get())) comp["text"] = t->text;
        if (auto* i = dynamic_cast<const Image*>(c.get())) comp["sprite"] = i->sprite;
        comps.push_back(std::move(comp));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& ch : o.children())
        kids.push_back(objectTree(*ch));
    if (!kids.empty()) node["children"] = std::move(kids);
    return node;
}

// Starts from the roots, since objectTree() reaches everything below them.
Json ScenarioRunner::dump() const {
    Json objects = Json::array();
    for (auto& r : engine_.roots())
        objects.push_back(objectTree(*r));
    return {{"scene", engine_.activeScene()},
            {"time", engine_.clock().time()},
            {"time_scale", engine_.clock().timeScale()},
            {"objects", std::move(objects)}};
}

// Usable after a script that could not run as well: "passed" needs both an empty failure list and
// no error. The scene, prefs and log are read at the time of the call, so take the report before
// the engine moves on.
Json ScenarioRunner::report() const {
    Json prefs = Json::object();
    for (auto& [k, v] : engine_.prefs().all())
        prefs[k] = v;
    Json lines = Json::array();
    for (const LogLine& l : log_.lines())
        lines.push_back({{"level", std::string(logLevelName(l.level))}, {"text", l.text}});
    Json r = {{"scene", engine_.activeScene()},
              {"prefs", std::move(prefs)},
              {"log", std::move(lines)},
              {"failures", failures_},
              {"passed", failures_.empty() && error_.empty()}};
    // "error" and "dumps" appear only when there is something to show, so a reader must allow for
    // their absence.
    if (!error_.empty()) r["error"] = error_;
    if (!dumps_.empty()) r["dumps"] = dumps_;
    return r;
}

}  // namespace platform
