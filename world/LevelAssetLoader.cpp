/*
 * Decides whether a level may be played and returns either the level or one error message. load
 * reads the file and its shape, then passes the records to check, which can also be called
 * directly. check goes through the records in order, remembering the roles met so far, because
 * some templates need another role before them. Rules that span several records, the mechanisms
 * and the bay count, come after that loop. The first problem found ends the check.
 */
#include "world/LevelAssetLoader.h"

#include <cmath>
#include <unordered_set>

#include "platform/data/JsonFile.h"
#include "platform/log/Log.h"
#include "world/LevelAsset.h"
#include "world/MechanismRecords.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// `seen`: the roles of the records before this one.
std::string recordProblem(ScriptableLevel::Data& d, const TemplateCatalogue& catalogue,
                          const std::unordered_set<Role>& seen) {
    // Finiteness comes first so that the length and sign tests below never meet a NaN.
    if (!finite(d.position)) return "position is not finite";
    if (!finite(d.rotation)) return "rotation is not finite";
    if (!finite(d.scale)) return "scale is not finite";
    // An empty slot as the recorder leaves it: number 0, zero vectors.
    const bool blank = d.modelNumber == TemplateRoles::kEmpty &&
                       d.rotation == glm::quat(0, 0, 0, 0) && d.scale == glm::vec3(0);
    // An empty slot has to leave here, as its zero rotation and zero scale would fail the next two
    // tests.
    if (blank) return {};
    const float len = glm::length(d.rotation);
    // With the tolerance of 0.001, a length of 1.0005 passes and is normalised below, while 1.01
    // is refused.
    if (std::abs(len - 1.0f) > LevelAssetLoader::rotationTolerance)
        return "rotation is not a unit quaternion (length " + std::to_string(len) + ")";
    if (!(d.scale.x > 0 && d.scale.y > 0 && d.scale.z > 0)) return "scale is not positive";
    d.rotation = glm::normalize(d.rotation);
    // Number 0 with a proper transform is accepted without a catalogue entry.
    if (d.modelNumber == 0) return {};
    if (!catalogue.contains(d.modelNumber))
        return "no template numbered " + std::to_string(d.modelNumber);
    // `under` names the role that must already have appeared; Scenery there means no such
    // requirement.
    if (const auto* role = TemplateRoles::entry(d.modelNumber);
        role && role->under != Role::Scenery && !seen.contains(role->under))
        return std::string("a ") + role->name + " (" + std::to_string(d.modelNumber) +
               ") before any " + TemplateRoles::describe(role->under);
    return {};
}

LevelLoadResult refuse(std::string message) {
    // Logged before the message is moved into the result.
    platform::Log::error(message);
    return {std::nullopt, std::move(message)};
}

}  // namespace

LevelLoadResult LevelAssetLoader::check(ScriptableLevel level, const std::string& source,
                                        const TemplateCatalogue& catalogue, bool race) {
    if (level.models.size() > maxRecords)
        return refuse(source + ": " + std::to_string(level.models.size()) + " records, at most " +
                      std::to_string(maxRecords));
    std::unordered_set<Role> seen;
    int bays = 0;
    for (size_t i = 0; i < level.models.size(); ++i) {
        auto& d = level.models[i];
        if (std::string why = recordProblem(d, catalogue, seen); !why.empty())
            return refuse(source + ": record " + std::to_string(i) + ": " + why);
        // Added only after the record has passed, so a record cannot meet its own requirement.
        seen.insert(TemplateRoles::roleOf(d.modelNumber));
        bays += isBay(d.modelNumber) ? 1 : 0;
    }
    if (std::string why = MechanismRecords::problem(level); !why.empty())
        return refuse(source + ": " + why);
    if (!race && bays == 0)
        return refuse(source + ": no parking bay (template " +
                      TemplateRoles::numbers(Role::Bay, " or ") +
                      ") in a level that is not a race");
    return {std::move(level), {}};
}

LevelLoadResult LevelAssetLoader::load(const std::filesystem::path& file,
                                       const TemplateCatalogue& catalogue, bool race) {
    auto read = platform::JsonFile::read(file, maxFileBytes);
    if (!read.json) return refuse(read.error);
    ScriptableLevel level;
    std::string why;
    if (!LevelAsset::fromJson(*read.json, level, why)) return refuse(file.string() + ": " + why);
    return check(std::move(level), file.string(), catalogue, race);
}

}  // namespace parkline
