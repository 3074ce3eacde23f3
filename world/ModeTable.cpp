/*
 * Reads the mode table from JSON and answers lookups by mode and level number. Small readers each
 * take one kind of value and throw BadModeTable when it is wrong; readLevel combines them into a
 * level. fromJson catches the exception, adds the mode and level being read, and refuses the whole
 * table, so a partly read one is never returned. Optional fields that are absent keep the defaults
 * of their structs. Level numbers start at 1, with a placeholder at index 0 of each mode.
 */
#include "world/ModeTable.h"

#include <cmath>

#include "platform/core/AssetPath.h"
#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"

namespace parkline {

namespace {

using nlohmann::json;

// Carries only the reason; fromJson knows the position in the file and puts it in front.
struct BadModeTable {
    std::string why;
};

std::vector<float> numbers(const json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw BadModeTable{std::string("\"") + what + "\" must be an array of " +
                           std::to_string(n) + " numbers"};
    std::vector<float> out;
    for (const auto& v : j) {
        if (!v.is_number()) throw BadModeTable{std::string("\"") + what + "\" must hold numbers"};
        const double d = v.get<double>();
        // The bound of 1e7 also keeps the value well inside the float range, so the narrowing
        // below cannot overflow.
        if (!std::isfinite(d) || std::abs(d) > 1e7)
            throw BadModeTable{std::string("\"") + what + "\" holds a value out of range"};
        out.push_back(float(d));
    }
    return out;
}

glm::vec3 vec3(const json& j, const char* what) {
    auto v = numbers(j, 3, what);
    return {v[0], v[1], v[2]};
}

const json& field(const json& o, const char* name) {
    auto it = o.find(name);
    if (it == o.end()) throw BadModeTable{std::string("missing field \"") + name + "\""};
    return *it;
}

std::string text(const json& o, const char* name) {
    const json& v = field(o, name);
    if (!v.is_string()) throw BadModeTable{std::string("\"") + name + "\" must be text"};
    return v.get<std::string>();
}

// An asset path stays inside the data folder: relative, no "..".
std::string assetPath(const json& o) {
    std::string a = text(o, "asset");
    const std::filesystem::path p(a);
    // has_root_name is tested as well because on Windows a path such as C:levels has a drive but
    // is not absolute.
    if (a.empty() || p.is_absolute() || p.has_root_name())
        throw BadModeTable{"\"asset\" must be a path relative to the data folder"};
    // Compared part by part, so a/../b is refused while a name that merely contains two dots, such
    // as a..b, is accepted.
    for (const auto& part : p)
        if (part == "..") throw BadModeTable{"\"asset\" must not leave the data folder"};
    return a;
}

// `rotation` takes precedence: when both are given, `euler` is not even read. With neither, the
// pose keeps its default rotation.
platform::Pose spawnPose(const json& s) {
    if (!s.is_object()) throw BadModeTable{"\"spawn\" must be an object"};
    platform::Pose pose;
    pose.position = vec3(field(s, "position"), "position");
    // contains comes before the [] lookup here and in the readers below, because [] on a const
    // json object requires the key to exist.
    if (s.contains("rotation")) {
        auto q = numbers(s["rotation"], 4, "rotation");
        // The file order is x, y, z, w, while the constructor wants w first.
        pose.rotation = glm::quat(q[3], q[0], q[1], q[2]);
        if (std::abs(glm::length(pose.rotation) - 1.0f) > 1e-3f)
            throw BadModeTable{"\"rotation\" is not a unit quaternion"};
        pose.rotation = glm::normalize(pose.rotation);
    } else if (s.contains("euler")) {
        pose.rotation = platform::eulerDegrees(vec3(s["euler"], "euler"));
    }
    return pose;
}

// A speed is a positive, finite number.
float speed(const json& o, const char* name) {
    const json& v = field(o, name);
    if (!v.is_number()) throw BadModeTable{std::string("\"") + name + "\" must be a number"};
    const double d = v.get<double>();
    // Zero is refused along with negative values, and the upper limit is 10000 inclusive.
    if (!std::isfinite(d) || d <= 0 || d > 1e4)
        throw BadModeTable{std::string("\"") + name + "\" must be a positive speed"};
    return float(d);
}

// `name` selects the field and also appears in the messages, which lets readLevel reuse this for
// `route`. Two points are the minimum for a line.
std::vector<glm::vec3> points(const json& o, const char* name = "path") {
    const json& path = field(o, name);
    if (!path.is_array() || path.size() < 2)
        throw BadModeTable{std::string("\"") + name + "\" must list at least 2 points"};
    std::vector<glm::vec3> out;
    for (const auto& p : path)
        out.push_back(vec3(p, name));
    return out;
}

bool flag(const json& o, const char* name, bool fallback) {
    if (!o.contains(name)) return fallback;
    if (!o[name].is_boolean())
        throw BadModeTable{std::string("\"") + name + "\" must be true or false"};
    return o[name].get<bool>();
}

TrafficSettings readTraffic(const json& t) {
    if (!t.is_object()) throw BadModeTable{"a \"traffic\" entry must be an object"};
    TrafficSettings out;
    out.path = points(t);
    out.closed = flag(t, "closed", true);
    if (t.contains("carSpeed")) out.carSpeed = speed(t, "carSpeed");
    if (t.contains("startAfter")) {
        const json& v = t["startAfter"];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
            throw BadModeTable{"\"startAfter\" must be a number of seconds, 0 or more"};
        out.startAfter = v.get<double>();
    }
    // Wrapped in a one-element array so that numbers() applies its type and range checks to a
    // single value. Negative distances pass.
    if (t.contains("startAt")) out.startAt = numbers(json::array({t["startAt"]}), 1, "startAt")[0];
    return out;
}

RaceSettings readRace(const json& r) {
    if (!r.is_object()) throw BadModeTable{"\"race\" must be an object"};
    RaceSettings out;
    out.AiDir = flag(r, "AiDir", true);
    out.path = points(r);
    if (r.contains("carSpeed")) out.carSpeed = speed(r, "carSpeed");
    return out;
}

ModeLevel readLevel(const json& l) {
    if (!l.is_object()) throw BadModeTable{"the level is not an object"};
    ModeLevel out;
    out.name = text(l, "name");
    out.asset = assetPath(l);
    out.spawnpoint = spawnPose(field(l, "spawn"));
    // The presence of this object is what makes the level a race, even if it holds nothing but a
    // path.
    if (l.contains("race")) out.race = readRace(l["race"]);
    if (l.contains("traffic")) {
        if (!l["traffic"].is_array()) throw BadModeTable{"\"traffic\" must be an array"};
        for (const auto& t : l["traffic"])
            out.traffic.push_back(readTraffic(t));
    }
    if (l.contains("route")) out.route = points(l, "route");
    return out;
}

}  // namespace

const ModeLevel* ModeTable::level(int mode, int levelNumber) const {
    if (mode < 0 || mode >= int(modes.size())) return nullptr;
    const auto& levels = modes[size_t(mode)].Levels;
    // With three playable levels the vector holds four entries, so 1 to 3 are valid, and 0 and 4
    // give nullptr.
    if (levelNumber < 1 || levelNumber >= int(levels.size())) return nullptr;
    return &levels[size_t(levelNumber)];
}

int ModeTable::levelCount(int mode) const {
    if (mode < 0 || mode >= int(modes.size())) return 0;
    const auto n = int(modes[size_t(mode)].Levels.size());
    // Leaves out the placeholder; the test keeps a mode with an empty vector, possible in a table
    // built by hand, from giving -1.
    return n > 0 ? n - 1 : 0;
}

ModeTableLoad ModeTable::fromJson(const json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("modes") || !j["modes"].is_array())
        return ModeTableLoad::refused(source + ": expected an object with a \"modes\" array");
    ModeTable table;
    for (size_t m = 0; m < j["modes"].size(); ++m) {
        const json& mj = j["modes"][m];
        // Declared outside the try block so the handler can use it. It names the mode at first and
        // is extended with the level inside the loop, for example "mode 0 level 2" for the second
        // entry of `levels`.
        std::string where = source + ": mode " + std::to_string(m);
        GameMode mode;
        // Must be pushed before any level is read, so that the first entry of `levels` lands at
        // index 1.
        mode.Levels.emplace_back();  // entry 0 is never played
        try {
            if (!mj.is_object()) throw BadModeTable{"the mode is not an object"};
            mode.modeName = text(mj, "modeName");
            const json& levels = field(mj, "levels");
            if (!levels.is_array()) throw BadModeTable{"\"levels\" must be an array"};
            for (size_t l = 0; l < levels.size(); ++l) {
                where = source + ": mode " + std::to_string(m) + " level " + std::to_string(l + 1);
                mode.Levels.push_back(readLevel(levels[l]));
            }
        } catch (const BadModeTable& bad) {
            return ModeTableLoad::refused(where + ": " + bad.why);
        }
        table.modes.push_back(std::move(mode));
    }
    return {std::move(table), {}};
}

ModeTableLoad ModeTable::load(const std::filesystem::path& file) {
    auto read = platform::JsonFile::read(file);
    if (!read.json) return ModeTableLoad::refused(read.error);
    return fromJson(*read.json, file.string());
}

// The message is logged first, as the return statement moves it away.
ModeTableLoad ModeTableLoad::refused(std::string message) {
    platform::Log::error(message);
    return {std::nullopt, std::move(message)};
}

const ModeTable* ModeTable::shipped() {
    // The static is initialised on the first call only. A failed load is kept as well, so later
    // calls return nullptr without reading the file again, and a returned pointer stays valid
    // until the program's statics are destroyed.
    static const ModeTableLoad table = load(platform::AssetPath::of("modes.json"));
    return table ? &*table.table : nullptr;
}

}  // namespace parkline
