/*
 * Registers two scenario steps whose handlers check their JSON argument, find the controller in
 * the running scene and call it directly. A malformed argument, or a scene with no controller or
 * session, ends in a ScenarioError. The handlers keep no state between steps, so each one looks
 * the controller up again.
 */
#include "content/ParkingJamScenarioSteps.h"

#include <string>

#include "parkingjam/JamGameController.h"
#include "platform/scenario/ScenarioError.h"

namespace parkline {

namespace {

using Json = platform::ScenarioRunner::Json;
using platform::ScenarioError;
using platform::ScenarioRunner;

JamGameController& controller(ScenarioRunner& runner) {
    auto* c = runner.engine().findComponent<JamGameController>(true);
    if (!c)
        throw ScenarioError("no JamGameController in scene \"" + runner.engine().activeScene() +
                            "\"");
    // tap dereferences session() with no check of its own and relies on this throw.
    if (!c->session()) throw ScenarioError("the parking-jam scene shows no level");
    return *c;
}

void tap(const Json& value, ScenarioRunner& runner) {
    if (!value.is_object() || !value.contains("car") || !value.contains("dir"))
        throw ScenarioError("\"jam_tap\" takes {\"car\": k, \"dir\": \"forward\" | \"back\"}");
    JamGameController& c = controller(runner);
    const int cars = static_cast<int>(c.session()->board().cars.size());
    const Json& car = value["car"];
    // The type test comes first because get would throw its own error on a string. Comparing as
    // int64_t before the narrowing to int below rejects 4294967296 instead of letting it wrap to
    // car 0.
    if (!car.is_number_integer() || car.get<int64_t>() < 0 || car.get<int64_t>() >= cars)
        throw ScenarioError("\"car\" must be a car of the level, 0 to " + std::to_string(cars - 1) +
                            ", got " + car.dump());
    const Json& dir = value["dir"];
    if (dir != "forward" && dir != "back")
        throw ScenarioError("\"dir\" must be \"forward\" or \"back\", got " + dir.dump());
    c.Tap(car.get<int>(), dir == "forward" ? jam::Way::Forward : jam::Way::Back);
}

void solve(const Json& value, ScenarioRunner& runner) {
    // false is refused too, rather than treated as a step that does nothing.
    if (!value.is_boolean() || !value.get<bool>()) throw ScenarioError("\"jam_solve\" takes true");
    controller(runner).SolveNow();
}

}  // namespace

void ParkingJamScenarioSteps::install(ScenarioRunner& runner) {
    runner.addStep("jam_tap", tap);
    runner.addStep("jam_solve", solve);
}

}  // namespace parkline
