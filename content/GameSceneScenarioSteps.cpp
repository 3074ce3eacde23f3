/*
 * Gives the scenario runner the gameplay scene's own steps and object references. install
 * registers the functions; each step gets its JSON value, checks it, finds the GameplayManager
 * through gameplay() and then acts on the car. teleport, park and collide take effect within the
 * call, while drive and autopilot run the engine frame by frame for a stretch of game time. Bad
 * input or a scene that lacks what a step needs ends in a ScenarioError.
 */
#include "content/GameSceneScenarioSteps.h"

#include "content/LevelAutopilot.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenario/ScenarioError.h"
#include "platform/vehicle/DrivingControls.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "world/ParkingArea.h"

namespace parkline {

namespace {

using Json = platform::ScenarioRunner::Json;
using platform::GameObject;
using platform::ScenarioError;
using platform::ScenarioRunner;

size_t index(const Json& v, const char* what) {
    return static_cast<size_t>(
        ScenarioRunner::wholeNumber(v, std::string("\"") + what + "\"", 0, INT64_MAX));
}

// Both bounds are included. The isfinite test is needed for NaN, which would pass the two
// comparisons because both are false for it.
double number(const Json& v, const char* what, double lo, double hi) {
    if (!v.is_number()) throw ScenarioError(std::string("\"") + what + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        throw ScenarioError(std::string("\"") + what + "\" must be in [" + std::to_string(lo) +
                            ", " + std::to_string(hi) + "]");
    return d;
}

GameplayManager* findGameplay(platform::Engine& e) {
    return e.findComponent<GameplayManager>(true);
}

// True for an object that is no role and has at least one collider that is not a trigger; objects
// with triggers alone do not count.
bool solidScenery(const GameObject& o) {
    if (LevelLoader::isRole(placedNumber(o))) return false;
    std::vector<platform::Collider*> colliders;
    o.collectInChildren(colliders, true);
    for (auto* c : colliders)
        if (!c->trigger()) return true;
    return false;
}

// {"model": N, "index": k} and {"solid": k}.
GameObject* resolve(const Json& ref, ScenarioRunner& runner) {
    // Returns null for no gameplay scene or an unknown form of reference. When both keys are
    // given, model wins, and index defaults to 0, the first object placed from that template.
    GameplayManager* gm = findGameplay(runner.engine());
    if (!gm) return nullptr;
    if (ref.contains("model")) {
        const auto model = ScenarioRunner::wholeNumber(
            ref["model"], "\"model\" (a template number)", INT32_MIN, INT32_MAX);
        const size_t k = ref.contains("index") ? index(ref["index"], "index") : 0;
        return gm->loader.placedFrom(static_cast<int32_t>(model), k);
    }
    if (ref.contains("solid"))
        return GameSceneScenarioSteps::solidProp(*gm, index(ref["solid"], "solid"));
    return nullptr;
}

PlayerScript& car(GameplayManager& gm) {
    PlayerScript* p = gm.player.get();
    if (!p) throw ScenarioError("the gameplay scene has no car");
    return *p;
}

void teleport(const Json& value, ScenarioRunner& runner) {
    GameplayManager& gm = GameSceneScenarioSteps::gameplay(runner);
    GameObject& target = runner.object(value, false);
    platform::Pose pose = target.worldPose();
    // The target's scale is dropped, so a stretched prop does not stretch the car; stopping first
    // keeps the old speed from being carried to the new place.
    pose.scale = glm::vec3(1.0f);
    car(gm).stopMoving();
    car(gm).placeAt(pose);
}

// The first enabled solid collider in the object's tree.
platform::Collider* solidCollider(GameObject& o) {
    std::vector<platform::Collider*> colliders;
    o.collectInChildren(colliders, false);
    for (auto* c : colliders)
        if (!c->trigger() && c->activeAndEnabled()) return c;
    return nullptr;
}

// What the physics does for a touching pair: each side's collider object,
// and the object owning its body when that is another one, hears of the
// other side.
void deliverCollision(platform::Collider& self, platform::Collider& other) {
    platform::Contact c;
    c.self = &self;
    c.other = &other;
    c.otherObject = &other.object();
    c.otherTag = other.object().tag();
    std::vector<GameObject*> hearers{&self.object()};
    // The body's owner is added when it is a different object, so a collider on a child also
    // reaches scripts on the object that owns the body, and nobody hears the contact twice.
    if (auto* body = self.attachedBody(); body && &body->object() != &self.object())
        hearers.push_back(&body->object());
    for (GameObject* o : hearers) {
        auto comps = o->components();  // a handler may add or remove components
        for (auto& comp : comps)
            if (comp->activeAndEnabled()) comp->onCollisionStart(c);
    }
}

// Reports a hit without moving anything: the two need not touch. Both colliders are found before
// the first report, so a missing one leaves the game untouched.
void collide(const Json& value, ScenarioRunner& runner) {
    GameplayManager& gm = GameSceneScenarioSteps::gameplay(runner);
    GameObject& other = runner.object(value);
    platform::Collider* theirs = solidCollider(other);
    if (!theirs) throw ScenarioError("object " + value.dump() + " has no solid collider");
    platform::Collider* ours = solidCollider(car(gm).object());
    if (!ours) throw ScenarioError("the car has no solid collider");
    deliverCollision(*ours, *theirs);
    deliverCollision(*theirs, *ours);
}

void drive(const Json& value, ScenarioRunner& runner) {
    if (!value.is_object()) throw ScenarioError("\"drive\" must be an object");
    // A misspelt key such as "stear" is refused here; without this it would be ignored and the car
    // would drive straight.
    for (auto& [key, v] : value.items())
        if (key != "throttle" && key != "brake" && key != "steer" && key != "seconds")
            throw ScenarioError("unknown \"drive\" key \"" + key + "\"");
    const double throttle =
        value.contains("throttle") ? number(value["throttle"], "throttle", 0, 1) : 0;
    const double brake = value.contains("brake") ? number(value["brake"], "brake", 0, 1) : 0;
    const double steer = value.contains("steer") ? number(value["steer"], "steer", -1, 1) : 0;
    if (!value.contains("seconds")) throw ScenarioError("\"drive\" needs \"seconds\"");
    const double seconds = number(value["seconds"], "seconds", 0, 3600);
    // Called for its check alone: it throws when there is no gameplay scene.
    GameSceneScenarioSteps::gameplay(runner);
    platform::Engine& e = runner.engine();
    auto& controls = platform::DrivingControls::of(e);
    auto hold = [&](double t, double b, double s) {
        controls.setAxis(platform::DriveAxis::Gas, float(t));
        controls.setAxis(platform::DriveAxis::Brake, float(b));
        controls.setAxis(platform::DriveAxis::Steer, float(s));
    };
    hold(throttle, brake, steer);
    // The tiny margin absorbs rounding in the summed frame times: if a 1 second drive has reached
    // 0.9999999999 s, it ends there and does not run one more frame.
    const double until = e.clock().time() + seconds - 1e-9;
    while (e.clock().time() < until && !e.quitRequested()) {
        // Game time stands still at a time scale of 0, so the loop would never reach its end.
        if (e.clock().timeScale() <= 0) {
            hold(0, 0, 0);
            throw ScenarioError("\"drive\" cannot hold inputs while the game is paused");
        }
        runner.frames(1);
        // Inputs are let go on a scene change; a drive holds them throughout.
        hold(throttle, brake, steer);
    }
    hold(0, 0, 0);
}

// The level checks' driver at the wheel for some game seconds: up to the
// machinery, across the crossings, into the bays.
void autopilot(const Json& value, ScenarioRunner& runner) {
    const double seconds = number(value, "autopilot", 0, 3600);
    GameplayManager& gm = GameSceneScenarioSteps::gameplay(runner);
    if (!gm.currentVehicle.get()) throw ScenarioError("the gameplay scene has no car");
    platform::Engine& e = runner.engine();
    LevelAutopilot pilot(e, gm);
    const double until = e.clock().time() + seconds - 1e-9;
    // Also ends as soon as the mission is completed, and a pause just stops it, where drive would
    // raise an error.
    while (e.clock().time() < until && !e.quitRequested() && !gm.MissionCompleted) {
        if (e.clock().timeScale() <= 0) break;
        pilot.steer();
        runner.frames(1);
    }
    pilot.release();
}

void park(const Json& value, ScenarioRunner& runner) {
    if (!value.is_boolean() || !value.get<bool>()) throw ScenarioError("\"park\" takes true");
    GameplayManager& gm = GameSceneScenarioSteps::gameplay(runner);
    // Called so that a missing car is reported as such; parkInCurrentBay returns the same false
    // for a missing car and a missing bay.
    car(gm);
    if (!GameSceneScenarioSteps::parkInCurrentBay(gm))
        throw ScenarioError("the running level has no bay " + std::to_string(gm.parkingcounter) +
                            " with an inner area");
}

}  // namespace

GameplayManager& GameSceneScenarioSteps::gameplay(ScenarioRunner& runner) {
    GameplayManager* gm = findGameplay(runner.engine());
    if (!gm)
        throw ScenarioError("no GameplayManager in scene \"" + runner.engine().activeScene() +
                            "\"");
    return *gm;
}

// Returns false before the car is touched when the level, the player, the bay or its inner area is
// missing, or when parkingcounter is out of range, as when it equals the number of bays.
bool GameSceneScenarioSteps::parkInCurrentBay(GameplayManager& gm) {
    LevelScript* level = gm.runningLevel.get();
    PlayerScript* player = gm.player.get();
    const int i = gm.parkingcounter;
    if (!level || !player || i < 0 || i >= static_cast<int>(level->parkingArea.size()))
        return false;
    GameObject* bay = level->parkingArea[static_cast<size_t>(i)].get();
    ParkingArea* area = bay ? bay->getComponent<ParkingArea>() : nullptr;
    GameObject* inner = area ? area->innerArea() : nullptr;
    if (!inner) return false;
    // On the ground, in the middle of the inner area, along the bay: clear
    // of every line.
    platform::Pose pose;
    pose.position = inner->position();
    pose.position.y = bay->position().y;
    pose.rotation = bay->rotation();
    player->stopMoving();
    player->placeAt(pose);
    return true;
}

GameObject* GameSceneScenarioSteps::solidProp(const GameplayManager& gm, size_t k) {
    for (const auto& p : gm.loader.placed) {
        GameObject* o = p.object.get();
        if (!o || o->destroyed() || !solidScenery(*o)) continue;
        // k counts matching props in placing order: 2 passes over two of them and returns the
        // third. Destroyed props are skipped, so the numbers of later ones move down.
        if (k-- == 0) return o;
    }
    return nullptr;
}

void GameSceneScenarioSteps::install(ScenarioRunner& runner) {
    runner.addResolver(resolve);
    runner.addStep("teleport", teleport);
    runner.addStep("park", park);
    runner.addStep("collide", collide);
    runner.addStep("drive", drive);
    runner.addStep("autopilot", autopilot);
}

}  // namespace parkline
