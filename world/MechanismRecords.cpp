/*
 * Checks that each elevator and moving platform has both of its stations. The rules table
 * describes the two kinds, and problem walks the whole level once per rule, so an elevator fault
 * is reported before a platform fault even if its record comes later. Parts belong to the latest
 * owner before them.
 */
#include "world/MechanismRecords.h"

#include <vector>

#include "world/TemplateRoles.h"

namespace parkline {

namespace {

// A mechanism record and the part records that must follow it.
struct Owner {
    size_t index = 0;
    int32_t number = 0;
    const ScriptableLevel::Data* parts[2] = {nullptr, nullptr};
};

// `parts` and `partNames` run in parallel: index k in one describes index k in the other, and in
// Owner::parts too.
struct Rule {
    bool (*owns)(int32_t);
    int32_t parts[2];
    const char* what;
    const char* partNames[2];  // "lower station (386)"
    const char* ownerNumbers;  // "385"
    bool apart;                // the two stations must be at different places
};

const Rule rules[] = {
    {[](int32_t n) { return n == MechanismRecords::elevator; },
     {MechanismRecords::elevatorLower, MechanismRecords::elevatorUpper},
     "elevator",
     {"lower station (386)", "upper station (387)"},
     "385",
     true},
    {MechanismRecords::isPlatform,
     {TemplateRoles::kPlatformStart, TemplateRoles::kPlatformEnd},
     "moving platform",
     {"start station (381)", "end station (382)"},
     "380, 390",
     false},
};

std::string check(const Rule& rule, const Owner& o) {
    const std::string at = "record " + std::to_string(o.index) + ": " + rule.what + " (" +
                           std::to_string(o.number) + ") without ";
    for (size_t k = 0; k < 2; ++k)
        if (!o.parts[k]) return at + "its " + rule.partNames[k];
    if (rule.apart && o.parts[0]->position == o.parts[1]->position)
        return "record " + std::to_string(o.index) + ": " + rule.what +
               " whose two stations are at the same place";
    return {};
}

}  // namespace

bool MechanismRecords::isPlatform(int32_t n) {
    return TemplateRoles::roleOf(n) == Role::Platform;
}

std::string MechanismRecords::problem(const ScriptableLevel& level) {
    for (const Rule& rule : rules) {
        std::vector<Owner> owners;
        for (size_t i = 0; i < level.models.size(); ++i) {
            const auto& d = level.models[i];
            if (rule.owns(d.modelNumber)) {
                // A new owner takes over all later parts. For 385, 386, 385, 387 the first
                // elevator lacks its upper station, and record 0 is reported.
                owners.push_back({i, d.modelNumber, {nullptr, nullptr}});
                continue;
            }
            for (size_t k = 0; k < 2; ++k) {
                if (d.modelNumber != rule.parts[k]) continue;
                if (owners.empty())
                    return "record " + std::to_string(i) + ": " + rule.what + " " +
                           rule.partNames[k] + " before any " + rule.what + " (" +
                           rule.ownerNumbers + ")";
                // The first matching part wins; a repeated one is ignored. The pointer refers into
                // level.models, which does not change during the call.
                if (!owners.back().parts[k]) owners.back().parts[k] = &d;
            }
        }
        // Completeness can be judged only after the walk, since parts may come well after their
        // owner with other records between.
        for (const Owner& o : owners)
            if (std::string why = check(rule, o); !why.empty()) return why;
    }
    return {};
}

}  // namespace parkline
