// The props a gameplay scene placed and the pools of reusable scenery by
// template number. Builds a level from its placement records, fresh after a
// scene load or in place over the previous level's objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "world/ScriptableLevel.h"
#include "world/TemplateCatalogue.h"

namespace parkline {

class LevelLoader {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    // Gives a freshly placed role object its role in the level. Runs in
    // record order, right after the object was placed; it may re-parent the
    // object but not destroy placed objects.
    using RoleFn = std::function<void(platform::GameObject& object, int32_t number)>;

    struct Counts {
        size_t created = 0;    // new copies of templates
        size_t reused = 0;     // pooled scenery taken again
        size_t destroyed = 0;  // role objects of the previous level
    };

    // Every object placed by this scene (all levels so far, minus the role
    // objects destroyed on rebuilds).
    std::vector<ObjectRef> instantiatedProps;
    // Placed scenery by number; on a rebuild, the lists are what may be reused.
    std::map<int32_t, std::vector<ObjectRef>> modelPools;

    // What the running level placed, in record order (number and object).
    struct Placed {
        int32_t number;
        ObjectRef object;
    };
    std::vector<Placed> placed;

    // Numbers with a role in the level (never pooled).
    static bool isRole(int32_t number);

    // First build after a scene load.
    Counts placeFresh(platform::Engine& engine, const TemplateCatalogue& catalogue,
                      const ScriptableLevel& level, const RoleFn& role);
    // Rebuild, first half: every placed object that is not pooled scenery is
    // destroyed; pooled scenery waits in its pools. `rider` (the
    // player's car) is taken off any placed object first so that it is never
    // destroyed or hidden with it.
    size_t recycle(platform::Engine& engine, platform::GameObject* rider);
    // Rebuild, second half: pooled scenery is reused by number, the rest
    // created; the pools become what this level uses, other numbers keep theirs.
    // Pooled scenery not used again is hidden at the end (a reused object is
    // not hidden and shown again in between).
    Counts placeInPlace(platform::Engine& engine, const TemplateCatalogue& catalogue,
                        const ScriptableLevel& level, const RoleFn& role);

    // Placed objects of a number that are shown now, in placing order.
    std::vector<platform::GameObject*> shown(int32_t number) const;
    // The k-th object (from 0, record order) the running level placed from
    // template `number`, or nullptr.
    platform::GameObject* placedFrom(int32_t number, size_t k) const;

private:
    // A copy of the record's template at its pose, or nullptr (logged); its
    // number (read back from its modelData) is propNumbers_.back().
    // Creates a prop for `record` and lists it in `placed`; a role object is
    // handed to `role`. Returns the object only when it is scenery to pool.
    platform::GameObject* placeNew(platform::Engine& engine, const TemplateCatalogue& catalogue,
                                   const ScriptableLevel::Data& record, size_t index,
                                   const RoleFn& role, Counts& counts);
    platform::GameObject* create(platform::Engine& engine, const TemplateCatalogue& catalogue,
                                 const ScriptableLevel::Data& record, size_t index);
    static void setPose(platform::GameObject& o, const ScriptableLevel::Data& record);
    // The first live object of the pool from `next` on; `next` moves past it.
    static platform::GameObject* takeFromPool(std::vector<ObjectRef>& pool, size_t& next);

    // Room for every record of the level in the lists a build appends to.
    void reserveFor(const ScriptableLevel& level);
    // Brings propNumbers_ in step with instantiatedProps.
    void syncNumbers();

    // The template number of each entry of instantiatedProps, in step with it
    // (read back from the objects if the list was edited from outside).
    std::vector<int32_t> propNumbers_;
};

// The template number an object was placed from (its modelData), or `fallback`.
int32_t placedNumber(const platform::GameObject& object, int32_t fallback = 0);

}  // namespace parkline
