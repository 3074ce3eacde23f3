/*
 * Registers one handler for the "ads" key, at a scenario's top level and as a step; the two differ
 * only in whether "close" is accepted. The handler finds the engine's local advertising service,
 * lays the given settings over its current ones and throws ScenarioError on anything refused.
 */
#include "content/AdScenarioSteps.h"

#include "platform/ads/AdServiceHost.h"
#include "platform/ads/LocalAdService.h"
#include "platform/scenario/ScenarioError.h"

namespace parkline {

namespace {

using Json = platform::ScenarioRunner::Json;
using platform::ScenarioError;
using platform::ScenarioRunner;

platform::LocalAdService& service(ScenarioRunner& runner) {
    auto* s = platform::AdServiceHost::as<platform::LocalAdService>(runner.engine());
    if (!s) throw ScenarioError("this run has no advertising service (--ads off or refused)");
    return *s;
}

void configure(const Json& value, ScenarioRunner& runner, bool step) {
    platform::LocalAdService& s = service(runner);
    // Works on a copy, so a refused object throws before setConfig and leaves the service's
    // settings as they were.
    platform::LocalAdConfig config = s.config();
    const std::string error =
        step ? config.apply(value, "\"ads\"", {}, {"close"}) : config.apply(value, "\"ads\"");
    if (!error.empty()) throw ScenarioError(error);
    s.setConfig(config);
    // Settings are already in place here, so one step can change them and close the card.
    if (!step || !value.contains("close")) return;
    if (!value["close"].is_boolean() || !value["close"].get<bool>())
        throw ScenarioError("\"close\" takes true");
    if (!s.cardShown()) throw ScenarioError("no advertisement card is on screen to close");
    s.closeCard();
}

}  // namespace

void AdScenarioSteps::install(ScenarioRunner& runner) {
    runner.addTopLevel("ads", [](const Json& v, ScenarioRunner& r) { configure(v, r, false); });
    runner.addStep("ads", [](const Json& v, ScenarioRunner& r) { configure(v, r, true); });
}

}  // namespace parkline
