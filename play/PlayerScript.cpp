/*
 * Turns the car's physics contacts into game events and keeps the state they build up: the wrong
 * zones and bay lines touched now, the moving platform last ridden and the index of the next path
 * point. Enter and exit contacts maintain the two lists, and stay contacts read them to decide
 * whether a bay or platform counts. A repeating check advances the path index, which respawning
 * then reads to choose a pose. PathGroup must be set before GetPathPoints() collects the points.
 * Hits, coins and results are passed on to the gameplay manager.
 */
#include "play/PlayerScript.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleCameraConfig.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "state/ModeIndex.h"
#include "state/VehicleKeys.h"
#include "world/ElevatorController.h"
#include "world/MovingPlatform.h"
#include "world/ParkingArea.h"

namespace parkline {

using platform::Contact;
using platform::GameObject;

namespace {

template <class T>
bool contains(const std::vector<platform::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == item; });
}

template <class T>
void removeItem(std::vector<platform::Ref<T>>& list, const T* item) {
    // Also sweeps out references whose object is gone, since those can no longer match an item by
    // pointer.
    std::erase_if(list, [&](const auto& r) { return r.empty() || r.get() == item; });
}

// Every active descendant of `root`, depth first, parents before children.
void activeDescendants(const GameObject& root, std::vector<platform::Ref<GameObject>>& out) {
    for (const auto& ch : root.children()) {
        // Skipping an inactive child skips its whole subtree, so hiding a group leaves out the
        // points below it. The root's own active state is not tested.
        if (!ch->activeSelf() || ch->destroyed()) continue;
        out.push_back(ch->ref());
        activeDescendants(*ch, out);
    }
}

}  // namespace

void PlayerScript::awake() {
    using platform::FieldValue;
    // Lists are exposed by their length only. The cast gives FieldValue the signed 64-bit integer
    // that the counters use too.
    auto count = [](size_t n) { return FieldValue(static_cast<int64_t>(n)); };
    exposeField("counter", [this] { return FieldValue(static_cast<int64_t>(counter)); });
    exposeField("path", [this, count] { return count(path.size()); });
    exposeField("OnParking", [this] { return FieldValue(OnParking); });
    exposeField("TriggeringObjects", [this, count] { return count(TriggeringObjects.size()); });
    exposeField("colliders", [this, count] { return count(colliders.size()); });
    exposeField("camberPreset", [this] { return FieldValue(static_cast<int64_t>(camberPreset)); });
    exposeField("riding", [this] { return FieldValue(!tempCollider.empty()); });
    exposeField("kinematic", [this] { return FieldValue(kinematic()); });
    exposeField("indicators", [this] { return FieldValue(indicatorsOn()); });
    exposeField("engineSound", [this] { return FieldValue(engineSoundOn()); });
    bindHandler("RespawnBtn", [this] { RespawnBtn(); });
    // At once: the level controller drives the car in the frame it is spawned.
    bindBody();
}

int PlayerScript::mode() const {
    const GameplayManager* g = gameplay.get();
    return g ? g->Mode : 0;
}

// ----------------------------------------------------------------- contacts

bool PlayerScript::inWrongZone() {
    // A zone that no longer exists must be dropped first, or its empty reference would count as
    // occupied and keep blocking the platforms.
    std::erase_if(TriggeringObjects, [](const auto& r) { return r.empty(); });
    return !TriggeringObjects.empty();
}

bool PlayerScript::anyLineTouched() {
    // A line that is gone or hidden no longer touches the car.
    std::erase_if(colliders, [](const ObjectRef& r) {
        const GameObject* o = r.get();
        return !o || o->destroyed() || !o->activeInTree();
    });
    return !colliders.empty();
}

void PlayerScript::onTriggerEnter(const Contact& c) {
    if (c.otherTag == "wrong") {
        trackWrongZone(c, true);
    } else if (c.otherTag == "wrongpark") {
        // The duplicate test keeps one entry per line object, however many contacts it reports.
        if (c.otherObject && !contains(colliders, c.otherObject))
            colliders.push_back(c.otherObject->ref());
    }
    // The true means that the player arrived, not that the player won; the manager settles that
    // from whether the opponent was there before.
    if (c.otherTag == "linefinish")
        if (auto* g = gameplay.get()) g->checkposition(true);
    // A coin pays when the car drives through it, in every mode.
    if (c.otherTag == "coins" && c.otherObject) collectCoin(*c.otherObject);
}

void PlayerScript::onTriggerStay(const Contact& c) {
    if (c.otherTag == "finishline") {
        // Tested on stay rather than on enter, because the car may enter the bay while still on a
        // line and only later come clear of it.
        stayOnBay(c);
    } else if (c.otherTag == "platform") {
        if (!inWrongZone()) stayOnPlatform(c);
    }
    if (c.otherTag == "movingPlatform" && !inWrongZone()) rideMovingPlatform(c);
}

void PlayerScript::onTriggerExit(const Contact& c) {
    if (c.otherTag == "wrong") {
        trackWrongZone(c, false);
    } else if (c.otherTag == "wrongpark") {
        removeItem(colliders, static_cast<const GameObject*>(c.otherObject));
    } else if (c.otherTag == "movingPlatform") {
        // Undoes the parenting done by rideMovingPlatform(), so the car no longer turns with the
        // platform.
        object().setParent(nullptr);
    }
}

// Has two outcomes. While a bay line is touched, a bay already marked as occupied is released once
// and the tutorial buttons are hidden. With all lines clear, the bay is told once, guarded by
// OnParking, and the stop is then passed to the manager for checking.
void PlayerScript::stayOnBay(const Contact& c) {
    GameObject* zone = c.otherObject;
    if (!zone) return;
    ParkingArea* bay = zone->parent() ? zone->parent()->getComponent<ParkingArea>() : nullptr;
    if (anyLineTouched()) {
        if (OnParking) {
            if (bay) bay->setOnParking();
            OnParking = false;
        }
        if (auto* b = BrakeTutBtn.get()) b->setActive(false);
        if (auto* p = parkTutBtn.get()) p->setActive(false);
        return;
    }
    if (!OnParking) {
        if (bay) bay->OnParking();
        OnParking = true;
    }
    if (auto* g = gameplay.get()) g->Check();
    // Switching the zone off keeps later stay contacts from reporting the same stop again.
    zone->setActive(false);
    stopMoving();
}

void PlayerScript::stayOnPlatform(const Contact& c) {
    GameObject* zone = c.otherObject;
    GameObject* lift = zone ? zone->parent() : nullptr;
    auto* elevator = lift ? lift->getComponent<ElevatorController>() : nullptr;
    if (!elevator) return;
    // The body is frozen before the elevator gets the car, so that physics does not move it
    // against the lift.
    if (auto* body = rb.get()) body->setConstraints(platform::Freeze::All);
    elevator->setplatform(object());
}

// Runs for every stay contact, so each step must be harmless when repeated. The platform gets the
// car's rigid body and is set moving.
void PlayerScript::rideMovingPlatform(const Contact& c) {
    GameObject* zone = c.otherObject;
    auto* mp = zone ? zone->getComponentInParent<MovingPlatform>() : nullptr;
    if (!mp) return;
    mp->rb = rb;
    mp->moveNow = true;
    // Only platforms with a turntable take the car as a child. The parent test avoids attaching it
    // again on each contact.
    if (GameObject* turntable = mp->rouundPlatform.get())
        if (object().parent() != turntable) object().setParent(turntable);
    // Kept after the car drives off: checkpoint() needs it to switch the platform off, and
    // Respawn() to halt it.
    tempCollider = zone->ref();
}

void PlayerScript::onCollisionStart(const Contact& c) {
    if (c.otherTag == "ignore" || !c.otherObject) return;
    GameplayManager* g = gameplay.get();
    if (!g) return;
    g->Crashed(*c.otherObject);
    // Asked only after Crashed() has been told of the hit, so the answer can take this hit into
    // account.
    if (g->respawnsAfterHit()) {
        platform::Log::error("gameplay.crash < 0");
        // Holds the car where it hit something while Respawn(1) waits; the routine releases it
        // before placing it.
        setKinematic(true);
        startRoutine(Respawn(1));
    }
}

// ------------------------------------------------------------ path points

void PlayerScript::GetPathPoints() {
    path.clear();
    if (GameObject* group = PathGroup.get()) activeDescendants(*group, path);
    // The counter is not reset here, so a rebuilt path resumes at the same index. An index outside
    // the new path leaves Target empty, and NextPoint() then does nothing.
    Target = counter >= 0 && counter < static_cast<int>(path.size())
                 ? path[static_cast<size_t>(counter)]
                 : ObjectRef{};
    // A rebuilt level starts its own round of checks; never two at once.
    cancelInvoke("NextPoint");
    invokeRepeating("NextPoint", kFirstPointCheck, kPointCheckPeriod, [this] { NextPoint(); });
}

void PlayerScript::NextPoint() {
    // The last point is never passed: with 4 points the counter stops at 3. The cast to int
    // matters for an empty path, where the limit becomes -1 and the method returns; unsigned
    // arithmetic would wrap to a huge number.
    if (counter >= static_cast<int>(path.size()) - 1) return;
    GameObject* target = Target.get();
    if (!target) return;
    if (glm::distance(object().position(), target->position()) > DstanceFromPoint) return;
    // The first point awards nothing. With 4 points, those at index 1 and 2 are the checkpoints.
    // The award comes before the counter moves on.
    if (counter > 0) checkpoint();
    ++counter;
    Target = path[static_cast<size_t>(counter)];
}

void PlayerScript::checkpoint() {
    GameplayManager* g = gameplay.get();
    if (!g) return;
    // The platform that was ridden up to this checkpoint is disabled and then forgotten, so a
    // later respawn no longer touches it.
    if (GameObject* zone = tempCollider.get())
        if (auto* mp = zone->getComponentInParent<MovingPlatform>()) mp->setEnabled(false);
    tempCollider.reset();
    g->showNotice("Checkpoint Reached...+1 Hit");
    // Coins are used up from the front, one per checkpoint. An entry whose object is gone is still
    // removed, so it cannot hold up the ones behind it.
    if (LevelScript* level = g->runningLevel.get(); level && !level->checkpointCoins.empty()) {
        if (GameObject* coin = level->checkpointCoins.front().get()) collectCoin(*coin);
        level->checkpointCoins.erase(level->checkpointCoins.begin());
    }
    g->checkpointPassed();
}

// Reads the state from the coin's children instead of a stored flag. One visible coinRenderer
// child is enough to count as not collected, and so is having no such child at all.
bool PlayerScript::coinCollected(const GameObject& coin) {
    bool hasLook = false, shown = false;
    for (const auto& ch : coin.children())
        if (ch->hasTag("coinRenderer")) {
            hasLook = true;
            shown = shown || ch->activeSelf();
        }
    return hasLook && !shown;
}

void PlayerScript::collectCoin(GameObject& coin) {
    // The checkpoint and the coin's own trigger both reach it: it pays once.
    // A pooled coin placed again shows its look, and can pay again.
    if (coinCollected(coin)) return;
    for (const auto& ch : coin.children()) {
        if (ch->hasTag("coinRenderer")) ch->setActive(false);
        if (ch->hasTag("coinParticles")) ch->setActive(true);
    }
    if (auto* g = gameplay.get()) g->CoinsCollection();
    startRoutine(hideCoinLater(coin.ref()));
}

// Takes the reference by value and resolves it only after the wait, since the coin may be
// destroyed in the meantime. The delay leaves the coin object active while its particles show.
platform::Routine PlayerScript::hideCoinLater(ObjectRef coin) {
    co_await platform::waitSeconds(kCoinHideDelay);
    if (GameObject* c = coin.get()) c->setActive(false);
}

// ----------------------------------------------------------------- respawn

platform::Pose PlayerScript::respawnPose() const {
    // The counter names the next point to reach, so the last one reached is one below it: counter
    // 3 gives path[2]. A counter equal to the path's size is still accepted, as it refers to the
    // final element.
    const GameObject* point = counter >= 1 && counter <= static_cast<int>(path.size())
                                  ? path[static_cast<size_t>(counter - 1)].get()
                                  : nullptr;
    if (!point) {
        // Before the first path point (or with none left): the level's start.
        const GameplayManager* g = gameplay.get();
        // Without a manager there is no known start, so the car's present pose is used.
        return g ? g->spawnPose() : object().worldPose();
    }
    platform::Pose p;
    // Lifts the car above the point so that it comes down onto the ground instead of starting
    // inside it.
    p.position = point->position() + glm::vec3(0, kRespawnLift, 0);
    p.rotation = point->rotation();
    return p;
}

// An argument of 1 means the car ran out of hits and waits 1.5 seconds first; the button passes 0
// and moves it without that wait. In kVip mode both waits and the camber changes are skipped.
platform::Routine PlayerScript::Respawn(int a) {
    platform::Log::error(std::to_string(counter));
    const bool truck = mode() == state::ModeIndex::kVip;
    if (!truck) {
        setCamberSettings(0);
        if (a == 1) co_await platform::waitSeconds(kOutOfHitsRespawnDelay);
    }
    stopMoving();
    setKinematic(true);
    // Must end non-kinematic, since this is what lifts the hold set by onCollisionStart().
    setKinematic(false);
    placeAt(respawnPose());
    if (auto* g = gameplay.get()) g->showNotice("Respawned");
    // Keeps the platform from travelling on without the car. The next contact with it sets moveNow
    // again.
    if (GameObject* zone = tempCollider.get())
        if (auto* mp = zone->getComponentInParent<MovingPlatform>()) mp->moveNow = false;
    if (truck) co_return;
    // Camber preset 0 stays on for one more second after the car is placed, and then the preset
    // stored for this vehicle returns.
    co_await platform::waitSeconds(kCamberRestoreDelay);
    setCamberSettings(storedCamber());
}

void PlayerScript::RespawnBtn() {
    startRoutine(Respawn(0));
}

// ------------------------------------------------------- camber and speed

void PlayerScript::setCamberSettings(int preset) {
    // Recorded even when no applyCamber function is set, so the exposed field shows the last
    // request.
    camberPreset = preset;
    if (applyCamber) applyCamber(preset);
}

int PlayerScript::storedCamber() const {
    return engine().prefs().getInt(state::VehicleKeys::selected(dataNo, state::Family::Camber));
}

}  // namespace parkline

namespace parkline {

// ------------------------------------------------------------ vehicle body

void PlayerScript::bindBody() {
    // A component that is not found leaves its reference empty. The methods below then skip that
    // part or answer from their stored flags.
    if (auto* c = object().getComponent<platform::VehicleController>())
        controller = c->ref<platform::VehicleController>();
    if (auto* b = object().getComponent<platform::RigidBody>()) rb = b->ref<platform::RigidBody>();
}

// Tracks colliders rather than objects, so an object with two wrong zones keeps counting until the
// car has left both.
void PlayerScript::trackWrongZone(const Contact& c, bool entering) {
    platform::Collider* zone = c.other;
    if (!zone) return;
    if (!entering) {
        removeItem(TriggeringObjects, zone);
    } else if (!contains(TriggeringObjects, static_cast<const platform::Collider*>(zone))) {
        TriggeringObjects.push_back(zone->ref<platform::Collider>());
    }
}

// One index picks from every table: by default, step 1 gives a top speed of 90, torque 2000 and
// 800 to 7000 RPM. An index outside 0 to 2 changes nothing, and a missing material, body or
// controller skips only its own part.
void PlayerScript::SetSpeedProfile(int i) {
    if (i < 0 || i > 2) return;
    const auto k = static_cast<size_t>(i);
    if (const GameplayManager* g = gameplay.get(); g && k < g->frictionPhysicsMaterials.size())
        if (auto* col = FrictionCollider.get()) col->setMaterial(g->frictionPhysicsMaterials[k]);
    if (auto* body = rb.get()) body->setDrag(drag[k]);
    if (auto* c = controller.get()) {
        c->maxSpeed = static_cast<float>(maxSpeed[k]);
        c->engineTorque = static_cast<float>(engineTorque[k]);
        c->minEngineRPM = static_cast<float>(minEngineRPM[k]);
        c->maxEngineRPM = static_cast<float>(maxEngineRPM[k]);
    }
}

void PlayerScript::setKinematic(bool on) {
    // The flag is kept as well as passed on, so that kinematic() can answer when there is no body.
    kinematic_ = on;
    if (auto* body = rb.get()) body->setKinematic(on);
}

bool PlayerScript::kinematic() const {
    const auto* body = rb.get();
    return body ? body->kinematic() : kinematic_;
}

void PlayerScript::stopMoving() {
    if (auto* body = rb.get()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void PlayerScript::setIndicators(bool on) {
    indicators_ = on;
    if (auto* c = controller.get())
        c->setIndicators(on ? platform::Indicator::All : platform::Indicator::Off);
}

bool PlayerScript::indicatorsOn() const {
    const auto* c = controller.get();
    // Only the All setting counts as on; any other indicator state of the controller reads as off.
    return c ? c->indicators() == platform::Indicator::All : indicators_;
}

void PlayerScript::setEngineSound(bool on) {
    engineSound_ = on;
    if (auto* c = controller.get()) c->setEngineSound(on);
}

bool PlayerScript::engineSoundOn() const {
    const auto* c = controller.get();
    return c ? c->engineSound() : engineSound_;
}

void PlayerScript::setSemiAutomatic() {
    if (auto* c = controller.get()) c->semiAutomaticGear = true;
}

float PlayerScript::cameraHeight() const {
    const auto* cfg = object().getComponent<platform::VehicleCameraConfig>();
    // A vehicle without its own camera settings gets the values of a default-constructed config.
    return cfg ? cfg->height : platform::VehicleCameraConfig{}.height;
}

float PlayerScript::cameraDistance() const {
    const auto* cfg = object().getComponent<platform::VehicleCameraConfig>();
    return cfg ? cfg->distance : platform::VehicleCameraConfig{}.distance;
}

void PlayerScript::placeAt(const platform::Pose& pose) {
    platform::Pose p = pose;
    // Setting a world pose would also set its scale, so the car's own scale is put in first and
    // the caller's is ignored.
    p.scale = object().localScale();
    object().setWorldPose(p);
}

}  // namespace parkline
