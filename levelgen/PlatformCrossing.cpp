/*
 * Works out a ferry run along the lane and writes its water, deck and two stops into the layout.
 * The constructor copies position, heading and widths from a single route sample, and place() lays
 * everything along that one heading, so the run must lie on a straight.
 */
#include "levelgen/PlatformCrossing.h"

#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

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
                                                        {widthScale_, 1, stretch_}});
    // Stations are placed in the deck's own (stretched) frame.
    LayoutBuilder::addPart(deck, "Platform Start", TemplateRoles::kPlatformStart, {0, 0.05f, 0});
    // The far stop is one deck length plus the gap ahead, which brings the deck's rear edge to the
    // far bank. Dividing by the stretch undoes the parent's scale: a 12 m deck, a 6 m gap and
    // stretch 2 give 9 local units, 18 m on the ground.
    LayoutBuilder::addPart(deck, "Platform End", TemplateRoles::kPlatformEnd,
                           {0, 0.05f, (deckLength_ + gap_) / stretch_});
}

}  // namespace parkline
