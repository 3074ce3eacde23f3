/*
 * Builds a level's props from its records and keeps scenery for reuse in pools keyed by template
 * number. After a scene load placeFresh creates everything; for a next level recycle destroys the
 * role objects, then placeInPlace moves pooled scenery to the new records, creates what is short
 * and hides the rest. Role objects go to the callback as soon as they are placed, in record order.
 * instantiatedProps and propNumbers_ run side by side, one number per object, and a change to one
 * needs the same change to the other.
 */
#include "play/LevelLoader.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/TemplateRoles.h"
#include "world/modelData.h"

namespace parkline {

// The object's own modelData wins over the fallback, so the result can differ from the number in
// the record that placed it.
int32_t placedNumber(const platform::GameObject& object, int32_t fallback) {
    if (auto* md = object.getComponent<modelData>()) return md->modelNumber;
    return fallback;
}

bool LevelLoader::isRole(int32_t number) {
    return TemplateRoles::isRole(number);
}

void LevelLoader::setPose(platform::GameObject& o, const ScriptableLevel::Data& record) {
    // Compared exactly, without a tolerance: a tiny difference just means that the pose is set
    // again.
    platform::Pose world = o.worldPose();
    // A prop reused where it already stands (a border wall both levels share)
    // is left alone, so the physics has nothing to move.
    if (world.position == record.position && world.rotation == record.rotation &&
        o.localScale() == record.scale)
        return;
    world.position = record.position;
    world.rotation = record.rotation;
    o.setWorldPose(world);
    o.setLocalScale(record.scale);
}

// A missing template costs one prop, not the build: the callers go on with the next record.
platform::GameObject* LevelLoader::create(platform::Engine& engine,
                                          const TemplateCatalogue& catalogue,
                                          const ScriptableLevel::Data& record, size_t index) {
    const platform::Template* t = catalogue.LoadModels(record.modelNumber);
    if (!t) {
        platform::Log::error("Level record " + std::to_string(index) + " (\"" + record.name +
                             "\"): no template numbered " + std::to_string(record.modelNumber));
        return nullptr;
    }
    platform::GameObject& o = engine.instantiate(
        *t, nullptr, platform::Pose{record.position, record.rotation, record.scale});
    // Done before the two appends below; if the lists were out of step, the new number would land
    // beside the wrong object.
    syncNumbers();
    instantiatedProps.push_back(o.ref());
    propNumbers_.push_back(placedNumber(o, record.modelNumber));
    return &o;
}

platform::GameObject* LevelLoader::placeNew(platform::Engine& engine,
                                            const TemplateCatalogue& catalogue,
                                            const ScriptableLevel::Data& record, size_t index,
                                            const RoleFn& role, Counts& counts) {
    platform::GameObject* o = create(engine, catalogue, record, index);
    if (!o) return nullptr;
    ++counts.created;
    placed.push_back({record.modelNumber, o->ref()});
    // The number read back from the object decides between role and scenery, while `placed` keeps
    // the record's number, which placedFrom searches by.
    const int32_t number = propNumbers_.back();
    if (!isRole(number)) return o;
    role(*o, number);
    return nullptr;
}

LevelLoader::Counts LevelLoader::placeFresh(platform::Engine& engine,
                                            const TemplateCatalogue& catalogue,
                                            const ScriptableLevel& level, const RoleFn& role) {
    Counts counts;
    // Just `placed` is cleared. The pools and instantiatedProps are appended to, which suits a
    // loader that is still empty after a scene load.
    placed.clear();
    reserveFor(level);
    for (size_t i = 0; i < level.models.size(); ++i) {
        const auto& record = level.models[i];
        if (record.modelNumber == TemplateRoles::kEmpty) continue;
        // A returned object is scenery, for which no callback ran, so back() is still the number
        // create stored for it.
        if (platform::GameObject* o = placeNew(engine, catalogue, record, i, role, counts))
            modelPools[propNumbers_.back()].push_back(o->ref());
    }
    return counts;
}

size_t LevelLoader::recycle(platform::Engine& engine, platform::GameObject* rider) {
    if (rider && rider->parent()) {
        platform::Log::info("Vehicle \"" + rider->name() + "\" taken off \"" +
                            rider->parent()->name() + "\" before the level is rebuilt");
        rider->setParent(nullptr);
    }
    // Sorted first and destroyed later, which keeps engine.destroy out of the walk over
    // instantiatedProps; by then both lists hold just the kept scenery.
    std::vector<platform::GameObject*> doomed;
    std::vector<ObjectRef> kept;
    std::vector<int32_t> keptNumbers;
    kept.reserve(instantiatedProps.size());
    keptNumbers.reserve(instantiatedProps.size());
    syncNumbers();
    for (size_t i = 0; i < instantiatedProps.size(); ++i) {
        platform::GameObject* o = instantiatedProps[i].get();
        if (!o || o->destroyed()) continue;  // gone already: drop the entry
        const int32_t number = propNumbers_[i];
        // Having a pool is what marks a number as scenery. The build methods give role numbers
        // none, so role objects end up in `doomed`.
        if (modelPools.count(number)) {
            // Hidden at the end of the rebuild unless used again.
            kept.push_back(std::move(instantiatedProps[i]));
            keptNumbers.push_back(number);
        } else {
            doomed.push_back(o);
        }
    }
    instantiatedProps = std::move(kept);
    propNumbers_ = std::move(keptNumbers);
    for (platform::GameObject* o : doomed)
        engine.destroy(*o);
    return doomed.size();
}

void LevelLoader::reserveFor(const ScriptableLevel& level) {
    const size_t n = level.models.size();
    placed.reserve(n);
    instantiatedProps.reserve(instantiatedProps.size() + n);
    propNumbers_.reserve(instantiatedProps.size() + n);
}

void LevelLoader::syncNumbers() {
    if (propNumbers_.size() == instantiatedProps.size()) return;
    // The list was edited from outside: read the numbers back.
    propNumbers_.clear();
    // A dead reference gets 0 to keep the positions aligned; recycle drops such entries before it
    // looks at their number.
    for (auto& ref : instantiatedProps) {
        platform::GameObject* o = ref.get();
        propNumbers_.push_back(o ? placedNumber(*o) : 0);
    }
}

// `next` ends one past the returned object, and placeInPlace finds the slot at next - 1. Dead
// entries are stepped over: for a pool of dead, A, B and next 0, the call returns A and leaves
// next at 2.
platform::GameObject* LevelLoader::takeFromPool(std::vector<ObjectRef>& pool, size_t& next) {
    while (next < pool.size()) {
        platform::GameObject* o = pool[next++].get();
        if (o && !o->destroyed()) return o;
    }
    return nullptr;
}

LevelLoader::Counts LevelLoader::placeInPlace(platform::Engine& engine,
                                              const TemplateCatalogue& catalogue,
                                              const ScriptableLevel& level, const RoleFn& role) {
    Counts counts;
    placed.clear();
    reserveFor(level);
    // Per number the level places: its pool (if any), how far this level has
    // taken from it (in pool order) and the scenery it uses now. A handful of
    // numbers per level: a flat list.
    struct Use {
        int32_t number;
        std::vector<ObjectRef>* pool;
        size_t next = 0;
        std::vector<ObjectRef> used;
    };
    // useOf may grow this vector and so invalidate references it returned earlier; `use` is not
    // touched again after the second useOf of a record.
    std::vector<Use> uses;
    auto useOf = [&](int32_t number) -> Use& {
        for (Use& u : uses)
            if (u.number == number) return u;
        // The pointer stays valid through the loop: std::map does not move its elements, and pools
        // are replaced after the loop.
        auto pool = modelPools.find(number);
        Use& u = uses.emplace_back(
            Use{number, pool == modelPools.end() ? nullptr : &pool->second, 0, {}});
        if (u.pool) u.used.reserve(u.pool->size());
        return u;
    };
    for (size_t i = 0; i < level.models.size(); ++i) {
        const auto& record = level.models[i];
        if (record.modelNumber == TemplateRoles::kEmpty) continue;
        Use& use = useOf(record.modelNumber);
        if (use.pool) {
            if (platform::GameObject* o = takeFromPool(*use.pool, use.next)) {
                // The slot just taken. It has to be copied into `placed` before it is moved into
                // `used`; the emptied slot lies below use.next, where the hiding pass does not
                // look.
                ObjectRef& ref = (*use.pool)[use.next - 1];
                setPose(*o, record);
                o->setActive(true);
                placed.push_back({record.modelNumber, ref});
                use.used.push_back(std::move(ref));
                if (record.modelNumber == TemplateRoles::kCheckpointCoin && o->childCount() >= 2) {
                    o->child(0)->setActive(true);
                    o->child(1)->setActive(false);
                }
                ++counts.reused;
                continue;
            }
        }
        if (platform::GameObject* o = placeNew(engine, catalogue, record, i, role, counts)) {
            // A new object may carry another number than its record, and is pooled under its own,
            // since recycle looks pools up by that number.
            const int32_t number = propNumbers_.back();
            (number == use.number ? use : useOf(number)).used.push_back(o->ref());
        }
    }
    // What is left in the pools was not used again: hidden. Numbers this level
    // uses now pool what it uses; the others keep their hidden objects.
    for (auto& [number, pool] : modelPools) {
        // A number this level did not ask for starts at 0, so its whole pool is hidden. With 3
        // pooled and 2 reused, `from` is 2 and just the third is hidden.
        size_t from = 0;
        for (const Use& u : uses)
            if (u.number == number) from = u.next;
        for (size_t k = from; k < pool.size(); ++k)
            if (platform::GameObject* o = pool[k].get()) o->setActive(false);
    }
    // Role numbers pass through useOf too but leave `used` empty. Skipping them keeps them out of
    // modelPools, where recycle would take them for scenery.
    for (Use& u : uses)
        if (!u.used.empty()) modelPools[u.number] = std::move(u.used);
    // Reused scenery rests where it now stands, as scenery placed fresh does.
    if (auto* physics = engine.system<platform::PhysicsWorld>()) physics->settleMoved();
    return counts;
}

// Numbers are read from the objects without a fallback, so one that has no modelData counts as
// number 0.
std::vector<platform::GameObject*> LevelLoader::shown(int32_t number) const {
    std::vector<platform::GameObject*> out;
    for (auto& ref : instantiatedProps)
        if (platform::GameObject* o = ref.get();
            o && !o->destroyed() && o->activeSelf() && placedNumber(*o) == number)
            out.push_back(o);
    return out;
}

}  // namespace parkline

namespace parkline {

// Destroyed objects still count towards k, so positions match the records: if the k-th one is gone
// the result is nullptr, not the next live one. For k = 1 the first match lowers k to 0 and the
// second is returned.
platform::GameObject* LevelLoader::placedFrom(int32_t number, size_t k) const {
    for (const auto& p : placed) {
        if (p.number != number) continue;
        if (k-- == 0) {
            platform::GameObject* o = p.object.get();
            return o && !o->destroyed() ? o : nullptr;
        }
    }
    return nullptr;
}

}  // namespace parkline
