#include "play/LevelLoader.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/log/Log.h"
#include "world/modelData.h"

namespace parkline {

namespace {
constexpr std::array<int32_t, 15> kRoles = {3,   16,  42,  43,  55,  84,  103, 184,
                                            333, 380, 381, 382, 390, 700, 701};
constexpr int32_t kCoin = 16;
}  // namespace

int32_t placedNumber(const platform::GameObject& object, int32_t fallback) {
    if (auto* md = object.getComponent<modelData>()) return md->modelNumber;
    return fallback;
}

bool LevelLoader::isRole(int32_t number) {
    return std::find(kRoles.begin(), kRoles.end(), number) != kRoles.end();
}

void LevelLoader::setPose(platform::GameObject& o, const ScriptableLevel::Data& record) {
    platform::Pose world = o.worldPose();
    world.position = record.position;
    world.rotation = record.rotation;
    o.setWorldPose(world);
    o.setLocalScale(record.scale);
}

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
    instantiatedProps.push_back(o.ref());
    return &o;
}

LevelLoader::Counts LevelLoader::placeFresh(platform::Engine& engine,
                                            const TemplateCatalogue& catalogue,
                                            const ScriptableLevel& level, const RoleFn& role) {
    Counts counts;
    placed.clear();
    for (size_t i = 0; i < level.models.size(); ++i) {
        const auto& record = level.models[i];
        if (record.modelNumber == 0) continue;
        platform::GameObject* o = create(engine, catalogue, record, i);
        if (!o) continue;
        ++counts.created;
        placed.push_back({record.modelNumber, o->ref()});
        const int32_t number = placedNumber(*o, record.modelNumber);
        if (isRole(number))
            role(*o, number);
        else
            modelPools[number].push_back(o->ref());
    }
    return counts;
}

size_t LevelLoader::recycle(platform::Engine& engine, platform::GameObject* rider) {
    if (rider && rider->parent()) {
        platform::Log::info("Vehicle \"" + rider->name() + "\" taken off \"" +
                            rider->parent()->name() + "\" before the level is rebuilt");
        rider->setParent(nullptr);
    }
    std::vector<platform::GameObject*> doomed;
    std::vector<ObjectRef> kept;
    kept.reserve(instantiatedProps.size());
    for (auto& ref : instantiatedProps) {
        platform::GameObject* o = ref.get();
        if (!o || o->destroyed()) continue;  // gone already: drop the entry
        if (modelPools.count(placedNumber(*o))) {
            kept.push_back(ref);  // hidden at the end of the rebuild unless used again
        } else {
            doomed.push_back(o);
        }
    }
    instantiatedProps = std::move(kept);
    for (platform::GameObject* o : doomed)
        engine.destroy(*o);
    return doomed.size();
}

platform::GameObject* LevelLoader::takeFromPool(std::vector<ObjectRef>& pool) {
    while (!pool.empty()) {
        platform::GameObject* o = pool.front().get();
        pool.erase(pool.begin());
        if (o && !o->destroyed()) return o;
    }
    return nullptr;
}

LevelLoader::Counts LevelLoader::placeInPlace(platform::Engine& engine,
                                              const TemplateCatalogue& catalogue,
                                              const ScriptableLevel& level, const RoleFn& role) {
    Counts counts;
    placed.clear();
    std::map<int32_t, std::vector<ObjectRef>> used;
    for (size_t i = 0; i < level.models.size(); ++i) {
        const auto& record = level.models[i];
        if (record.modelNumber == 0) continue;
        auto pool = modelPools.find(record.modelNumber);
        if (pool != modelPools.end()) {
            if (platform::GameObject* o = takeFromPool(pool->second)) {
                setPose(*o, record);
                o->setActive(true);
                used[record.modelNumber].push_back(o->ref());
                placed.push_back({record.modelNumber, o->ref()});
                if (record.modelNumber == kCoin && o->childCount() >= 2) {
                    o->child(0)->setActive(true);
                    o->child(1)->setActive(false);
                }
                ++counts.reused;
                continue;
            }
        }
        platform::GameObject* o = create(engine, catalogue, record, i);
        if (!o) continue;
        ++counts.created;
        placed.push_back({record.modelNumber, o->ref()});
        const int32_t number = placedNumber(*o, record.modelNumber);
        if (isRole(number))
            role(*o, number);
        else
            used[number].push_back(o->ref());
    }
    // What is left in the pools was not used again: hidden. Numbers this level
    // uses now pool what it uses; the others keep their hidden objects.
    for (auto& [number, pool] : modelPools)
        for (auto& ref : pool)
            if (platform::GameObject* o = ref.get()) o->setActive(false);
    for (auto& [number, list] : used)
        modelPools[number] = std::move(list);
    return counts;
}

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
