#include "content/GameSceneScenarioSteps.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenario/ScenarioError.h"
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
    if (!v.is_number_integer() || v.get<int64_t>() < 0)
        throw ScenarioError(std::string("\"") + what + "\" must be a whole number >= 0, got " +
                            v.dump());
    return static_cast<size_t>(v.get<int64_t>());
}

[[maybe_unused]] double number(const Json& v, const char* what, double lo, double hi) {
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

bool solidScenery(const GameObject& o) {
    if (LevelLoader::isRole(placedNumber(o))) return false;
    for (auto* box : o.getComponents<platform::BoxCollider>())
        if (!box->trigger()) return true;
    return false;
}

// {"model": N, "index": k} and {"solid": k}.
GameObject* resolve(const Json& ref, ScenarioRunner& runner) {
    GameplayManager* gm = findGameplay(runner.engine());
    if (!gm) return nullptr;
    if (ref.contains("model")) {
        if (!ref["model"].is_number_integer())
            throw ScenarioError("\"model\" must be a template number, got " + ref["model"].dump());
        const size_t k = ref.contains("index") ? index(ref["index"], "index") : 0;
        return gm->loader.placedFrom(ref["model"].get<int32_t>(), k);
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
    pose.scale = glm::vec3(1.0f);
    car(gm).placeAt(pose);
}

void park(const Json& value, ScenarioRunner& runner) {
    if (!value.is_boolean() || !value.get<bool>()) throw ScenarioError("\"park\" takes true");
    GameplayManager& gm = GameSceneScenarioSteps::gameplay(runner);
    LevelScript* level = gm.runningLevel.get();
    const int i = gm.parkingcounter;
    if (!level || i < 0 || i >= static_cast<int>(level->parkingArea.size()))
        throw ScenarioError("the running level has no bay " + std::to_string(i));
    GameObject* bay = level->parkingArea[static_cast<size_t>(i)].get();
    ParkingArea* area = bay ? bay->getComponent<ParkingArea>() : nullptr;
    GameObject* inner = area ? area->innerArea() : nullptr;
    if (!inner) throw ScenarioError("bay " + std::to_string(i) + " has no inner area");
    // At rest on the ground, in the middle of the inner area, facing along
    // the bay: clear of every line.
    platform::Pose pose;
    pose.position = inner->position();
    pose.position.y = bay->position().y;
    pose.rotation = bay->rotation();
    car(gm).placeAt(pose);
}

}  // namespace

GameplayManager& GameSceneScenarioSteps::gameplay(ScenarioRunner& runner) {
    GameplayManager* gm = findGameplay(runner.engine());
    if (!gm)
        throw ScenarioError("no GameplayManager in scene \"" + runner.engine().activeScene() +
                            "\"");
    return *gm;
}

GameObject* GameSceneScenarioSteps::solidProp(const GameplayManager& gm, size_t k) {
    for (const auto& p : gm.loader.placed) {
        GameObject* o = p.object.get();
        if (!o || o->destroyed() || !solidScenery(*o)) continue;
        if (k-- == 0) return o;
    }
    return nullptr;
}

void GameSceneScenarioSteps::install(ScenarioRunner& runner) {
    runner.addResolver(resolve);
    runner.addStep("teleport", teleport);
    runner.addStep("park", park);
}

}  // namespace parkline
