/*
 * Reads the vehicle file into checked option lists and hands them out by vehicle index. The small
 * readers throw Bad at the first problem, and fromJson catches it, adds the file and vehicle to
 * the message and refuses the whole catalogue. Once loaded, game() keeps one shared catalogue, and
 * fill copies a vehicle's lists into the garage's data or puts neutral values there.
 */
#include "menu/VehicleCatalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AssetPath.h"
#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"
#include "platform/render/ProceduralTexture.h"

namespace parkline {

namespace {

using nlohmann::json;
using state::Family;

// Carries a problem from any reader up to fromJson. The text names just the field, because the
// readers do not know which vehicle or file they are in.
struct Bad {
    std::string why;
};

// The result refers into the parsed document, so it must not outlive it.
const json& field(const json& o, const std::string& name) {
    auto it = o.find(name);
    if (it == o.end()) throw Bad{"missing field \"" + name + "\""};
    return *it;
}

// The upper limit of 1000000000 fits a 32-bit int, so the cast cannot lose digits. A value written
// as 3.0 is refused, since the JSON library holds it as a floating-point number.
int count(const json& o, const char* name) {
    const json& v = field(o, name);
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000000)
        throw Bad{std::string("\"") + name + "\" must be a whole number from 0"};
    return int(v.get<int64_t>());
}

std::vector<float> numbers(const json& j, size_t least, size_t most, float lo, float hi,
                           const std::string& what) {
    if (!j.is_array() || j.size() < least || j.size() > most)
        throw Bad{what + " must be an array of " + std::to_string(least) +
                  (least == most ? "" : " or " + std::to_string(most)) + " numbers"};
    std::vector<float> out;
    for (const auto& v : j) {
        // Anything that is not a number becomes NAN, so the finite test below rejects text and
        // null along with real non-finite values.
        const double d = v.is_number() ? v.get<double>() : NAN;
        if (!std::isfinite(d) || d < lo || d > hi)
            throw Bad{what + " must hold numbers from " + std::to_string(int(lo)) + " to " +
                      std::to_string(int(hi))};
        out.push_back(float(d));
    }
    return out;
}

// Three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
glm::vec4 colour(const json& j, const std::string& what) {
    auto v = numbers(j, 3, 4, 0, 1, what);
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

glm::vec2 pair(const json& j, float lo, float hi, const std::string& what) {
    auto v = numbers(j, 2, 2, lo, hi, what);
    return {v[0], v[1]};
}

// A list field with at least `least` entries, each read by `one`.
template <class T, class F>
std::vector<T> list(const json& o, const char* name, size_t least, F one) {
    // The entry's position goes into its label, so a fault in the third paint is reported as
    // "paint 2".
    const json& v = field(o, name);
    if (!v.is_array() || v.size() < least || v.size() > 64)
        throw Bad{std::string("\"") + name + "\" must be a list of " + std::to_string(least) +
                  " to 64 entries"};
    std::vector<T> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(one(v[i], std::string(name) + " " + std::to_string(i)));
    return out;
}

std::shared_ptr<platform::Texture> pattern(const std::string& name, glm::vec4 a, glm::vec4 b,
                                           const std::string& what) {
    using P = platform::ProceduralTexture;
    if (name == "stripes") return P::stripes(a, b, 3);
    if (name == "checks") return P::checks(a, b, 8);
    // The third tone is the midpoint of the two colours darkened to 70 percent: black and white
    // give a grey of 0.35.
    if (name == "camouflage") return P::camouflage({a, b, glm::mix(a, b, 0.5f) * 0.7f});
    if (name == "carbon") return P::carbon(a, b);
    throw Bad{what + ": unknown pattern \"" + name + "\" (stripes, checks, camouflage or carbon)"};
}

vehicledata::texture paint(const json& j, const std::string& what) {
    if (!j.is_object()) throw Bad{what + " must be an object"};
    vehicledata::texture t;
    // With a pattern the colour shows through white parts of the texture, so
    // the pattern is drawn in its own two colours over a white tint.
    t.color = colour(field(j, "color"), what + " \"color\"");
    // This has to come before the pattern block, which sets the colour to white; a patterned paint
    // without its own button colour would otherwise get a white button.
    t.btnColor = j.contains("btnColor") ? colour(j["btnColor"], what + " \"btnColor\"") : t.color;
    if (j.contains("bodycolor2")) t.bodycolor2 = colour(j["bodycolor2"], what + " \"bodycolor2\"");
    if (j.contains("pattern")) {
        const json& p = j["pattern"];
        if (!p.is_string()) throw Bad{what + " \"pattern\" must be text"};
        const glm::vec4 second = colour(field(j, "patternColor"), what + " \"patternColor\"");
        // The first pattern colour is the paint's own, so the texture must be made before the tint
        // is reset below.
        t.Texture = pattern(p.get<std::string>(), t.color, second, what);
        t.btnTexture = "paint_" + p.get<std::string>();  // drawn by the sprite atlas
        t.color = glm::vec4(1);
        // Tiling is read only together with a pattern, and without the field the texture is laid
        // once in each direction.
        t.tiling = j.contains("tiling") ? pair(j["tiling"], 0.01f, 100, what + " \"tiling\"")
                                        : glm::vec2(1);
    }
    return t;
}

// Each list except the spoiler's needs an entry, so option 0 exists for those families; a vehicle
// may have no spoiler colours at all. The first fault ends the reading, so one message is reported
// at a time.
VehicleOptions readVehicle(const json& j) {
    if (!j.is_object()) throw Bad{"must be an object"};
    VehicleOptions v;
    const json& n = field(j, "name");
    if (!n.is_string() || n.get<std::string>().empty()) throw Bad{"\"name\" must be text"};
    v.name = n.get<std::string>();
    v.price = count(j, "price");
    v.adsRequired = count(j, "adsRequired");
    auto col = [](const json& c, const std::string& what) { return colour(c, what); };
    v.paint = list<vehicledata::texture>(j, "paint", 1, paint);
    v.windowTint = list<glm::vec4>(j, "windowTint", 1, col);
    v.rim = list<glm::vec4>(j, "rim", 1, col);
    v.caliper = list<glm::vec4>(j, "caliper", 1, col);
    v.spoiler = list<glm::vec4>(j, "spoiler", 0, col);
    v.camber = list<glm::vec2>(j, "camber", 1, [](const json& c, const std::string& what) {
        return pair(c, -10, 10, what);
    });
    v.suspension = list<glm::vec2>(j, "suspension", 1, [](const json& c, const std::string& what) {
        auto p = pair(c, 0, 1, what);
        // The range above lets 0 through, so zero travel is refused here: [0.2, 0] fails and [0.2,
        // 0.1] passes.
        if (p.x <= 0 || p.y <= 0) throw Bad{what + " must be positive travel"};
        return p;
    });
    return v;
}

}  // namespace

// One bad entry refuses the whole file. A vehicle is known by its position, so leaving out entry 2
// would turn vehicle 3 into vehicle 2. An empty list is accepted and gives an empty catalogue.
VehicleCatalogueLoad VehicleCatalogue::fromJson(const json& root, const std::string& source) {
    VehicleCatalogueLoad out;
    auto refuse = [&](const std::string& why) {
        out.error = source + ": " + why;
        platform::Log::error(out.error);
        return out;
    };
    const auto it = root.is_object() ? root.find("vehicles") : root.end();
    // The object test comes first, so the iterator is not read when the root is an array or a
    // plain value.
    if (!root.is_object() || it == root.end() || !it->is_array())
        return refuse("needs a \"vehicles\" list");
    VehicleCatalogue c;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        std::string label = "vehicle " + std::to_string(i);
        // The name is added to the label only if it is text, because this runs before the entry
        // has been checked.
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
            label += " (" + entry["name"].get<std::string>() + ")";
        try {
            c.vehicles.push_back(readVehicle(entry));
        } catch (const Bad& b) {
            return refuse(label + ": " + b.why);
        }
    }
    out.catalogue = std::move(c);
    return out;
}

VehicleCatalogueLoad VehicleCatalogue::load(const std::filesystem::path& file) {
    auto r = platform::JsonFile::read(file);
    if (!r.json) {
        platform::Log::error(r.error);
        return {std::nullopt, r.error};
    }
    return fromJson(*r.json, file.string());
}

const VehicleCatalogue& VehicleCatalogue::game() {
    // A static local is built on the first call and kept, so later edits to the file show after a
    // restart. The reason for a refusal was already logged by load.
    static const VehicleCatalogue c = [] {
        auto r = load(platform::AssetPath::of("vehicles.json"));
        return r ? std::move(*r.catalogue) : VehicleCatalogue{};
    }();
    return c;
}

const VehicleOptions* VehicleCatalogue::vehicle(int index) const {
    // The pointer goes into the vector and becomes invalid if vehicles is changed.
    if (index >= 0 && index < int(vehicles.size())) return &vehicles[size_t(index)];
    platform::Log::error("vehicles.json has no entry for vehicle " + std::to_string(index) +
                         "; its neutral options are used");
    return nullptr;
}

void VehicleCatalogue::fill(vehicledata& data, int index) const {
    // The number is set even when the file has no entry, so the data still tells which vehicle it
    // stands for.
    data.no = index;
    const VehicleOptions* v = vehicle(index);
    if (!v) {
        data.Texture = {vehicledata::texture{}};
        data.windowTintColor = data.rimcolor = data.calipercolor = {glm::vec4(1)};
        data.spoilercolor.clear();
        data.camber = {glm::vec2(0)};
        data.suspension = {glm::vec2(0.2f)};
        return;
    }
    // The lists are copied, so the caller may change its data without altering the catalogue.
    data.Texture = v->paint;
    data.windowTintColor = v->windowTint;
    data.rimcolor = v->rim;
    data.calipercolor = v->caliper;
    data.spoilercolor = v->spoiler;
    data.camber = v->camber;
    data.suspension = v->suspension;
}

int VehicleCatalogue::mostOptions(Family f) const {
    // Starting from 1 means an empty catalogue still reports one option. Counts of 4, 9 and 6 give
    // 9.
    int most = 1;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        vehicledata d;
        // Filling a temporary vehicle lets optionCount do the counting, so the rule for a family's
        // options stays in one place.
        fill(d, int(i));
        most = std::max(most, d.optionCount(f));
    }
    return most;
}

}  // namespace parkline
