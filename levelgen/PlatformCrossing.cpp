#include "levelgen/PlatformCrossing.h"

#include <cmath>

#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace {

// Centimetres, as the layout files keep them.
float tidy(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}

nlohmann::json station(const char* name, int32_t number, float z) {
    return {{"name", name},
            {"position", {0, 0.05, tidy(z)}},
            {"modelData", {{"modelNumber", number}, {"modelName", name}}}};
}

}  // namespace

PlatformCrossing::PlatformCrossing(const LaneRoute& route, float s, float gap, float stretch,
                                   const FitMeasures& fit)
    : gap_(gap), stretch_(stretch), deckLength_(fit.platformLength * stretch) {
    const auto& a = route.at(s);
    start_ = a.at;
    dir_ = a.dir;
    laneWidth_ = 2 * a.half;
    widthScale_ = laneWidth_ / fit.platformWidth;
}

void PlatformCrossing::place(LayoutBuilder& out) const {
    using N = SceneryNumbers;
    out.add("Mechanisms", {N::kWater,
                           "Water",
                           at(deckLength_ + gap_ * 0.5f),
                           dir_,
                           0,
                           {laneWidth_ + 1.2f, 0.02f, gap_}});
    nlohmann::json& deck = out.addParent("Mechanisms", {TemplateRoles::kMovingPlatform,
                                                        "Moving Platform",
                                                        at(deckLength_ * 0.5f),
                                                        dir_,
                                                        0,
                                                        {tidy(widthScale_), 1, tidy(stretch_)}});
    // Stations are placed in the deck's own (stretched) frame.
    deck["children"].push_back(station("Platform Start", TemplateRoles::kPlatformStart, 0));
    deck["children"].push_back(
        station("Platform End", TemplateRoles::kPlatformEnd, (deckLength_ + gap_) / stretch_));
}

}  // namespace parkline
