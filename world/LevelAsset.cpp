/*
 * Turns a level into JSON text and back. Writing builds the string by hand, which fixes the field
 * order and the form of the numbers. Reading goes top down: fromJson checks the outer object,
 * readRecord takes each record and readFloats each number array. A step that fails puts its reason
 * in a string passed by reference and returns false, and fromJson adds the record index. Missing
 * and unknown fields are both refused, so a misspelt key cannot pass unnoticed.
 */
#include "world/LevelAsset.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace parkline {

namespace {

using nlohmann::json;

void appendFloat(std::string& out, float v) {
    char buf[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float:
    // 0.1f gives 0.1 and 1.0f gives 1. It adds no terminating zero, so the text ends at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendFloats(std::string& out, std::span<const float> values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        appendFloat(out, values[i]);
    }
    out += ']';
}

// Reads `n` numbers of `field` into `out` as 32-bit floats.
bool readFloats(const json& record, const char* field, size_t n, float* out, std::string& why) {
    auto it = record.find(field);
    // The comma operator assigns `why` first and then yields false as the result; the other early
    // returns here work the same way.
    if (it == record.end()) return why = std::string("missing field \"") + field + "\"", false;
    if (!it->is_array() || it->size() != n)
        return why = std::string("\"") + field + "\" must be an array of " + std::to_string(n) +
                     " numbers",
               false;
    for (size_t i = 0; i < n; ++i) {
        const json& v = (*it)[i];
        // Integers must pass too, because toText writes a whole float such as 1.0f as plain 1.
        if (!v.is_number())
            return why = std::string("\"") + field + "\" must be an array of " + std::to_string(n) +
                         " numbers",
                   false;
        const double d = v.get<double>();
        // Tested while still a double: 1e39 is finite here but too large for a float.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return why = std::string("\"") + field + "\" holds a value that is not a finite " +
                         "32-bit number",
                   false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool readRecord(const json& r, ScriptableLevel::Data& d, std::string& why) {
    static const char* const fields[] = {"name", "modelNumber", "position", "rotation", "scale"};
    if (!r.is_object()) return why = "record is not an object", false;
    for (const auto& [key, value] : r.items()) {
        bool known = false;
        for (const char* f : fields)
            known = known || key == f;
        if (!known) return why = "unknown field \"" + key + "\"", false;
    }
    auto name = r.find("name");
    if (name == r.end()) return why = "missing field \"name\"", false;
    if (!name->is_string()) return why = "\"name\" must be text", false;
    d.name = name->get<std::string>();
    auto num = r.find("modelNumber");
    if (num == r.end()) return why = "missing field \"modelNumber\"", false;
    if (!num->is_number_integer()) return why = "\"modelNumber\" must be an integer", false;
    // Unsigned values are compared as uint64_t, since one above the int64_t range would turn
    // negative if read as signed and could slip past the upper bound. 3000000000 is refused here
    // because it exceeds 2147483647.
    const bool fits = num->is_number_unsigned()
                          ? num->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : (num->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             num->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) return why = "\"modelNumber\" is outside the 32-bit range", false;
    d.modelNumber = static_cast<int32_t>(num->get<int64_t>());
    float q[4];
    if (!readFloats(r, "position", 3, &d.position.x, why)) return false;
    if (!readFloats(r, "rotation", 4, q, why)) return false;
    if (!readFloats(r, "scale", 3, &d.scale.x, why)) return false;
    // The file stores x, y, z, w but the glm constructor takes w first, so [0, 0, 0, 1] becomes
    // the identity.
    d.rotation = glm::quat(q[3], q[0], q[1], q[2]);
    return true;
}

}  // namespace

std::string LevelAsset::toText(const ScriptableLevel& level) {
    std::string out = "{\n  \"models\": [";
    for (size_t i = 0; i < level.models.size(); ++i) {
        const auto& d = level.models[i];
        out += i ? ",\n    " : "\n    ";
        // dump adds the quotes and escapes; with the replace handler, invalid UTF-8 in a name
        // becomes a replacement character instead of throwing.
        out += "{\"name\": " + json(d.name).dump(-1, ' ', false, json::error_handler_t::replace) +
               ", \"modelNumber\": " + std::to_string(d.modelNumber) + ", \"position\": ";
        appendFloats(out, std::span<const float>(&d.position.x, 3));
        const float q[4] = {d.rotation.x, d.rotation.y, d.rotation.z, d.rotation.w};
        out += ", \"rotation\": ";
        appendFloats(out, q);
        out += ", \"scale\": ";
        appendFloats(out, std::span<const float>(&d.scale.x, 3));
        out += '}';
    }
    out += level.models.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

bool LevelAsset::fromJson(const json& j, ScriptableLevel& out, std::string& error) {
    if (!j.is_object()) return error = "the level is not a JSON object", false;
    for (const auto& [key, value] : j.items())
        if (key != "models") return error = "unknown field \"" + key + "\"", false;
    auto models = j.find("models");
    if (models == j.end()) return error = "missing field \"models\"", false;
    if (!models->is_array()) return error = "\"models\" must be an array", false;
    // Filled separately and moved out only at the end, so `out` keeps its old contents when a
    // record is refused.
    ScriptableLevel level;
    level.models.resize(models->size());
    for (size_t i = 0; i < models->size(); ++i) {
        std::string why;
        if (!readRecord((*models)[i], level.models[i], why))
            return error = "record " + std::to_string(i) + ": " + why, false;
    }
    out = std::move(level);
    return true;
}

}  // namespace parkline
