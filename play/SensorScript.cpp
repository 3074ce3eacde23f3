/*
 * Keeps a list of the solid obstacles near the car and tells the gameplay manager when something
 * is close and when nothing is left. Stay contacts fill the list, while exits and Checkcollider()
 * take entries out and report if it is then empty. RefreshColliders() clears it without a report.
 */
#include "play/SensorScript.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "play/GameplayManager.h"

namespace parkline {

namespace {
constexpr std::array<std::string_view, 8> kNotObstacles = {
    "ignore", "finishline", "wrongpark",  "coins",
    "wrong",  "platform",   "linefinish", "movingPlatform"};
}

bool SensorScript::ignoredTag(std::string_view tag) {
    return std::find(kNotObstacles.begin(), kNotObstacles.end(), tag) != kNotObstacles.end();
}

void SensorScript::awake() {
    // Detached from its parent, the sensor moves only by copying Target's world pose in update().
    object().setParent(nullptr);
    if (gm.empty())
        if (auto* g = engine().findComponent<GameplayManager>(true)) gm = g->ref<GameplayManager>();
    if (auto* g = gm.get()) g->attachSensor(*this);
    exposeField("colliders",
                [this] { return platform::FieldValue(static_cast<int64_t>(colliders.size())); });
}

void SensorScript::update() {
    if (auto* t = Target.get()) {
        const platform::Pose p = t->worldPose();
        object().setPosition(p.position);
        object().setRotation(p.rotation);
    }
}

bool SensorScript::listed(const platform::Collider* col) const {
    return std::any_of(colliders.begin(), colliders.end(),
                       [&](const auto& r) { return r.get() == col; });
}

void SensorScript::remove(const platform::Collider* col) {
    // A destroyed obstacle can never leave by name: drop it with the next exit.
    std::erase_if(colliders, [&](const auto& r) { return r.empty() || r.get() == col; });
}

void SensorScript::reportIfEmpty() {
    if (!colliders.empty()) return;
    if (auto* g = gm.get()) g->NoDetection();
}

bool SensorScript::ownCar(const platform::GameObject* o) const {
    const GameplayManager* g = gm.get();
    const platform::GameObject* car = g ? g->currentVehicle.get() : nullptr;
    // Child objects of the car count as the car itself, so its own parts are not taken for
    // obstacles.
    return car && o && (o == car || o->isDescendantOf(*car));
}

void SensorScript::onTriggerStay(const platform::Contact& c) {
    // Only solid obstacles: trigger volumes (a bay's own, the camera's) are not near.
    if (!c.other || c.other->trigger() || ignoredTag(c.otherTag) || ownCar(c.otherObject)) return;
    if (!listed(c.other)) colliders.push_back(c.other->ref<platform::Collider>());
    // Obstacles are listed even before the start or after completion; only the report is held
    // back.
    if (auto* g = gm.get(); g && !g->MissionCompleted && g->gamestarts) g->Detected();
}

void SensorScript::onTriggerExit(const platform::Contact& c) {
    // With nothing listed there is nothing to remove, and returning here avoids a repeated
    // NoDetection().
    if (c.otherTag == "ignore" || colliders.empty()) return;
    remove(c.other);
    reportIfEmpty();
}

void SensorScript::Checkcollider(platform::Collider* col) {
    remove(col);
    reportIfEmpty();
}

void SensorScript::RefreshColliders() {
    colliders = {};
}

}  // namespace parkline
