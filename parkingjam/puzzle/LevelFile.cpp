/*
 * Turns JSON level lists into entries that are either playable or carry a reason, and writes
 * generated levels back in the same form. Both read and parse end in fromJson, which builds one
 * entry per list item; each entry has its seed checked, then its board's shape, then whether the
 * solver can clear it. The field readers stop at the first failure and pass the reason up through
 * the error text.
 */
#include "parkingjam/puzzle/LevelFile.h"

#include "parkingjam/puzzle/Solver.h"
#include "platform/data/JsonFile.h"

namespace jam {

namespace {

using Json = nlohmann::json;

// The range is tested at 64 bits before narrowing, so 4294967297 is refused instead of turning
// into 1. A value such as 6.0 is refused too, since the JSON parser stores it as floating point.
// On failure out is untouched.
bool intField(const Json& j, const char* key, int& out, std::string& error, int lo, int hi) {
    if (!j.contains(key) || !j[key].is_number_integer()) {
        error = std::string("\"") + key + "\" must be a whole number";
        return false;
    }
    const int64_t v = j[key].get<int64_t>();
    if (v < lo || v > hi) {
        error = std::string("\"") + key + "\" must be " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", got " + std::to_string(v);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// An empty result from parse means the name is unknown, and the error then quotes the text found.
// out is written only on success.
template <class T, class Parse>
bool nameField(const Json& j, const char* key, T& out, std::string& error, Parse parse) {
    if (!j.contains(key) || !j[key].is_string()) {
        error = std::string("\"") + key + "\" must be a text";
        return false;
    }
    auto v = parse(j[key].get<std::string>());
    if (!v) {
        error = std::string("unknown \"") + key + "\" \"" + j[key].get<std::string>() + "\"";
        return false;
    }
    out = *v;
    return true;
}

constexpr int kCoordLimit = 64;  // far off any board: the board check names it

bool carFromJson(const Json& j, Car& c, std::string& error) {
    return j.is_object() && intField(j, "x", c.x, error, -kCoordLimit, kCoordLimit) &&
           intField(j, "y", c.y, error, -kCoordLimit, kCoordLimit) &&
           intField(j, "length", c.length, error, 0, kCoordLimit) &&
           nameField(j, "facing", c.facing, error, facingFromName);
}

bool obstacleFromJson(const Json& j, Obstacle& o, std::string& error) {
    return j.is_object() && intField(j, "x", o.x, error, -kCoordLimit, kCoordLimit) &&
           intField(j, "y", o.y, error, -kCoordLimit, kCoordLimit) &&
           nameField(j, "kind", o.kind, error, obstacleFromName);
}

// Stops at the first bad item and leaves the earlier ones in out; boardFromJson then drops the
// whole board.
template <class T, class Read>
bool listField(const Json& j, const char* key, std::vector<T>& out, std::string& error,
               const char* what, Read read) {
    if (!j.contains(key) || !j[key].is_array()) {
        error = std::string("\"") + key + "\" must be a list";
        return false;
    }
    for (size_t i = 0; i < j[key].size(); ++i) {
        T item;
        // The item readers return false without writing an error when the item is not an object,
        // so this default covers that case; otherwise the field readers overwrite it.
        std::string why = "must be an object";
        if (!read(j[key][i], item, why)) {
            error = std::string(what) + " " + std::to_string(i) + ": " + why;
            return false;
        }
        out.push_back(item);
    }
    return true;
}

LevelEntry entryFromJson(const Json& j, const std::string& source, size_t index) {
    LevelEntry e;
    std::string why;
    if (!j.is_object())
        why = "must be an object";
    else if (j.contains("seed") && !j["seed"].is_number_unsigned())
        why = "\"seed\" must be a whole number >= 0";
    else if (auto b = LevelFile::boardFromJson(j, why)) {
        // A negative depth means some cars can never leave. The temporary Lot points at *b, so the
        // board is moved out only after this call is done.
        if (Solver::depth(Lot(*b)) < 0)
            why = "the lot cannot be cleared";
        else
            e.board = std::move(*b);
    }
    // Kept outside the chain above so that a refused level still carries its seed; a missing or
    // malformed seed leaves 0.
    if (j.is_object() && j.contains("seed") && j["seed"].is_number_unsigned())
        e.seed = j["seed"].get<uint64_t>();
    // index counts from 0 but the message from 1, so index 2 reads "level 3".
    if (!why.empty()) e.error = source + ": level " + std::to_string(index + 1) + ": " + why;
    return e;
}

LevelFileLoad fromJson(const Json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array())
        return {{}, source + ": \"levels\" must be a list"};
    LevelFileLoad out;
    for (size_t i = 0; i < j["levels"].size(); ++i)
        out.levels.push_back(entryFromJson(j["levels"][i], source, i));
    return out;
}

}  // namespace

std::optional<Board> LevelFile::boardFromJson(const Json& j, std::string& error) {
    Board b;
    if (!j.is_object()) {
        error = "must be an object";
        return std::nullopt;
    }
    if (!intField(j, "width", b.width, error, Board::kMinSide, Board::kMaxSide) ||
        !intField(j, "height", b.height, error, Board::kMinSide, Board::kMaxSide) ||
        !listField(j, "cars", b.cars, error, "car", carFromJson))
        return std::nullopt;
    // A missing obstacle list means none, while one that is present must be well formed.
    if (j.contains("obstacles") &&
        !listField(j, "obstacles", b.obstacles, error, "obstacle", obstacleFromJson))
        return std::nullopt;
    if (b.cars.empty()) {
        error = "the lot has no cars";
        return std::nullopt;
    }
    if (auto e = b.check()) {
        error = *e;
        return std::nullopt;
    }
    return b;
}

LevelFileLoad LevelFile::read(const std::filesystem::path& file) {
    auto r = platform::JsonFile::read(file);
    if (!r.json) return {{}, r.error};
    return fromJson(*r.json, file.string());
}

LevelFileLoad LevelFile::parse(const std::string& text, const std::string& source) {
    auto r = platform::JsonFile::parse(text, source);
    if (!r.json) return {{}, r.error};
    return fromJson(*r.json, source);
}

Json LevelFile::boardToJson(const Board& b) {
    Json cars = Json::array(), obstacles = Json::array();
    for (const Car& c : b.cars)
        cars.push_back(
            {{"x", c.x}, {"y", c.y}, {"length", c.length}, {"facing", facingName(c.facing)}});
    for (const Obstacle& o : b.obstacles)
        obstacles.push_back({{"x", o.x}, {"y", o.y}, {"kind", obstacleName(o.kind)}});
    return {{"width", b.width}, {"height", b.height}, {"cars", cars}, {"obstacles", obstacles}};
}

// The outer object is put together by hand because dump() without an indent keeps each level on
// one line. The last level gets no comma, and an empty list still yields valid JSON.
std::string LevelFile::text(const std::vector<GeneratedLevel>& levels) {
    std::string out = "{\"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        Json j = boardToJson(levels[i].board);
        j["seed"] = levels[i].seed;
        out += "  " + j.dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

}  // namespace jam
