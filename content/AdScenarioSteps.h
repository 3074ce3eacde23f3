// Scenario control of the local advertising service: a top-level "ads"
// object and an {"ads": {...}} step set its settings (the keys of
// data/ads.json); {"ads": {"close": true}} closes the card on screen as the
// player's close would.
#pragma once

#include "platform/scenario/ScenarioRunner.h"

namespace parkline {

class AdScenarioSteps {
public:
    static void install(platform::ScenarioRunner& runner);
};

}  // namespace parkline
