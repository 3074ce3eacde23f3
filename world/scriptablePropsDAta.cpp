/*
 * Handles a layout's props in two directions. For recording, deleteList(), setArray() and
 * saveDataProps() run in that order: setArray() lists the root's children and sizes the records,
 * which saveDataProps() then fills. For re-creation, instantiateScriptableProps() looks up the
 * catalogue entry for a record's number and places a copy, and deleteObjects() removes the copies
 * through the references kept in instantiatedProps.
 */
#include "world/scriptablePropsDAta.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "world/InstantiateProp.h"

namespace parkline {

namespace {

using platform::GameObject;

const InstantiateProp* placeholder(const platform::Ref<GameObject>& child) {
    const GameObject* o = child.get();
    return o ? o->getComponent<InstantiateProp>() : nullptr;
}

}  // namespace

void scriptablePropsDAta::deleteList() {
    scriptableProps.clear();
    childOfLevel.clear();
}

void scriptablePropsDAta::setArray() {
    childCounter = 0;
    if (GameObject* root = level.get()) {
        for (const auto& c : root->children()) {
            childOfLevel.push_back(c->ref());
            // Children of other kinds are listed but not counted: two placeholders and one plain
            // object give three list entries and two records.
            if (c->getComponent<InstantiateProp>()) ++childCounter;
        }
    }
    scriptableProps.assign(size_t(childCounter), ScriptableProps{});
}

void scriptablePropsDAta::saveDataProps() {
    // One record per placeholder child, in child order: records are counted
    // from placeholders only, so other children take no record's place.
    size_t i = 0;
    for (size_t k = 0; k < childOfLevel.size() && i < scriptableProps.size(); ++k) {
        const InstantiateProp* ip = placeholder(childOfLevel[k]);
        if (!ip) continue;
        // A placeholder without a prop keeps its default record but still uses up its slot.
        if (ip->prop) {
            const GameObject& c = *childOfLevel[k].get();
            scriptableProps[i] = {ip->prop->propName, ip->prop->propType, c.position(),
                                  c.rotation(), c.localScale()};
        }
        ++i;
    }
    platform::Log::info(std::to_string(childOfLevel.size()));
}

void scriptablePropsDAta::instantiateScriptableProps() {
    for (const auto& r : scriptableProps) {
        // Zero is the default number, so a prop whose propType is 0 is not re-created either.
        if (r.number == 0) continue;  // a placeholder without a prop
        const gameProps* p = LoadProp(r.number);
        if (!p) continue;
        GameObject& copy = engine().instantiate(p->propsModel, newProps.get());
        copy.setPosition(r.position);
        copy.setRotation(r.rotation);
        copy.setLocalScale(r.scale);
        instantiatedProps.push_back(copy.ref());
    }
}

void scriptablePropsDAta::deleteObjects() {
    // Copies already destroyed elsewhere have empty references and are passed over.
    for (const auto& r : instantiatedProps)
        if (GameObject* o = r.get()) engine().destroyNow(*o);
    instantiatedProps.clear();
}

// The pointer leads into the catalogue's vector, so registering another entry can invalidate it.
const gameProps* scriptablePropsDAta::LoadProp(int32_t propNumber) {
    for (const auto& p : gameProps::objects())
        if (p.propType == propNumber) return &p;
    platform::Log::warning("Could not find prop with property number " +
                           std::to_string(propNumber));
    return nullptr;
}

const gameProps* scriptablePropsDAta::LoadProp(std::string_view propName) {
    for (const auto& p : gameProps::objects())
        if (p.propName == propName) return &p;
    platform::Log::warning("Could not find prop with property name " + std::string(propName));
    return nullptr;
}

}  // namespace parkline
