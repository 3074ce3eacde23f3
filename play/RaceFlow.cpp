/*
 * Builds a level's race and traffic objects and runs the race through state held on the gameplay
 * manager. setUpLevel() has to come first, because it lays the carrier on which SetAiVehicle()
 * spawns the opponent. SetRace() then holds the player until startRace() lets both cars go.
 * Arrivals end in checkposition(), which gives the player a win or a failure. Paths, carrier and
 * traffic cars are listed as they are created, so that the next set-up can destroy them.
 */
#include "play/RaceFlow.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Text.h"
#include "play/GameplayManager.h"
#include "play/LevelData.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "world/AIController.h"
#include "world/TrafficController.h"

namespace parkline {

using platform::GameObject;

RaceFlow::RaceFlow(GameplayManager& gm) : gm_(gm) {
    gm.bindHandler("SetRace", [this] { SetRace(); });
    gm.bindHandler("startRace", [this] { startRace(); });
    // Handlers pass a number here: 0 stands for the opponent and any other value for the player.
    gm.bindHandler("checkposition", [this](int player) { checkposition(player != 0); });
}

void RaceFlow::clear() {
    platform::Engine& e = gm_.engine();
    for (auto* list : {&placed, &trafficCars})
        for (auto& r : *list)
            if (GameObject* o = r.get(); o && !o->destroyed()) e.destroy(*o);
    placed.clear();
    trafficCars.clear();
    // The opponent is in neither list: it was spawned under the carrier, which is listed, so only
    // the references to it are reset here.
    gm_.currentAiVehicle.reset();
    gm_.spf.reset();
    gm_.ai.reset();
    gm_.AiMode = false;
    refused_ = false;
}

GameObject& RaceFlow::lay(const std::string& name, const std::vector<glm::vec3>& points,
                          bool closed) {
    GameObject& o = gm_.engine().createObject(name);
    o.addComponent<platform::SplinePath>().setPoints(points, closed);
    placed.push_back(o.ref());
    return o;
}

bool RaceFlow::setUpLevel(LevelScript& level, const LevelData* data) {
    // Clearing comes before the test for data, so a level without any still loses the previous
    // level's objects.
    clear();
    level.pathAi.reset();
    level.splinFollower.reset();
    if (!data) return true;
    // Tested before anything is laid, so a refused race leaves no half-built path behind. A path
    // needs two points to have any length.
    if (data->race && data->race->path.size() < 2) {
        refuse("race level \"" + data->name + "\" has no opponent path (" +
               std::to_string(data->race->path.size()) + " points, 2 needed)");
        return false;
    }
    if (data->race) {
        GameObject& path = lay("pathAi", data->race->path, false);
        GameObject& carrier = gm_.engine().createObject("splinFollower");
        placed.push_back(carrier.ref());
        auto& f = carrier.addComponent<platform::SplineFollower>();
        auto* spline = path.getComponent<platform::SplinePath>();
        f.path = spline->ref<platform::SplinePath>();
        // Run backwards along the path, facing the path's own way; the
        // opponent's body turns round for it (AIController::dir).
        f.reverse = !data->race->AiDir;
        f.faceTravel = false;
        // The start is a distance along the path. With AiDir false on a path 40 units long, the
        // follower begins at 40 and runs down to 0.
        f.placeAt(f.reverse ? spline->length() : 0.0f);
        level.pathAi = path.ref();
        level.splinFollower = carrier.ref();
    }
    placeTraffic(*data);
    return true;
}

void RaceFlow::placeTraffic(const LevelData& data) {
    if (trafficTemplates.empty()) return;
    for (size_t i = 0; i < data.traffic.size(); ++i) {
        const TrafficSettings& t = data.traffic[i];
        GameObject& path = lay("trafficPath" + std::to_string(i), t.path, t.closed);
        // Templates are reused in turn: with 2 templates, entries 0 to 4 use 0, 1, 0, 1, 0.
        GameObject& car = gm_.engine().instantiate(trafficTemplates[i % trafficTemplates.size()]);
        car.setName("trafficCar" + std::to_string(i));
        // Listed before its components are checked, so a car that is skipped below is still
        // destroyed with the level.
        trafficCars.push_back(car.ref());
        auto* traffic = car.getComponent<TrafficController>();
        auto* f = car.getComponent<platform::SplineFollower>();
        if (!traffic || !f) {
            platform::Log::error("Traffic car \"" + car.name() +
                                 "\" has no TrafficController or no spline follower");
            continue;
        }
        traffic->carSpeed = t.carSpeed;
        f->path = path.getComponent<platform::SplinePath>()->ref<platform::SplinePath>();
        f->atEnd = platform::SplineFollower::End::Stop;
        f->follow = true;
        f->placeAt(t.startAt);
        // The car's own delayed call: it dies with the car.
        traffic->invoke("StartMoving", t.startAfter, [traffic] { traffic->StartMoving(); });
    }
}

// The flag stays set until clear() runs at the next level's set-up.
void RaceFlow::refuse(const std::string& why) {
    refused_ = true;
    gm_.cannotPlay(why);
}

// The path argument is not used; the opponent goes on the carrier that setUpLevel() stored in the
// running level.
void RaceFlow::SetAiVehicle(const ObjectRef& /*path*/, bool dir) {
    GameObject* carrier = nullptr;
    if (LevelScript* level = gm_.runningLevel.get()) carrier = level->splinFollower.get();
    if (!carrier || gm_.AiVehicles.empty() || !gm_.AiVehicles[0].build) {
        refuse("the race level has no opponent path or no opponent template");
        return;
    }
    const platform::Template& tmpl = gm_.AiVehicles[0];
    GameObject& car = gm_.engine().instantiate(tmpl, carrier, platform::Pose{});
    car.setName("currentAiVehicle");
    gm_.currentAiVehicle = car.ref();
    if (auto* f = carrier->getComponent<platform::SplineFollower>())
        gm_.spf = f->ref<platform::SplineFollower>();
    auto* ai = car.getComponent<AIController>();
    // The wheels can be counted only on a built car, so the opponent is created first and
    // destroyed again if it has too few.
    if (!ai || ai->turnableWheels() < PathCar::kTurnedWheels) {
        const std::string wheels = ai ? std::to_string(ai->Wheel.size()) : "no";
        gm_.engine().destroy(car);
        gm_.currentAiVehicle.reset();
        refuse("opponent template \"" + tmpl.name + "\" has " + wheels + " wheel anchors (" +
               std::to_string(PathCar::kTurnedWheels) + " needed)");
        return;
    }
    ai->gm = gm_.ref<GameplayManager>();
    // A speed given by the level replaces the controller's own; without one, that stays as it was.
    if (const LevelData* data = gm_.level_; data && data->race && data->race->carSpeed)
        ai->carSpeed = *data->race->carSpeed;
    gm_.ai = ai->ref<AIController>();
    ai->dir(dir);
}

void RaceFlow::placeOpponent(const ObjectRef& path, bool dir) {
    gm_.AiMode = true;
    // Goes through the manager's operation of the same name rather than calling this class
    // directly.
    gm_.SetAiVehicle(path, dir);
}

void RaceFlow::SetRace() {
    gm_.show(gm_.RaceLights, true);
    gm_.setVehicleKinematic(true);
}

// Releases the player's body, starts the follower along the path and takes the opponent's brakes
// off, ending the hold begun by SetRace().
void RaceFlow::startRace() {
    gm_.setVehicleKinematic(false);
    if (auto* f = gm_.spf.get()) f->follow = true;
    gm_.showNotice("Park Before the Opponent");
    if (auto* ai = gm_.ai.get()) ai->ApplyBrakes = false;
}

// An opponent's arrival only clears position1st. The player's arrival then wins if the flag is
// still set and fails otherwise.
void RaceFlow::checkposition(bool playerArrived) {
    if (!playerArrived) {
        gm_.position1st = false;
        return;
    }
    // A finished level decides nothing more.
    if (gm_.MissionCompleted) return;
    if (gm_.position1st) {
        gm_.MissionComplete();
        return;
    }
    gm_.showNotice("You Failed");
    // Set before failed() is called, so another finish contact returns at the test above.
    gm_.MissionCompleted = true;
    gm_.failed();
}

}  // namespace parkline
