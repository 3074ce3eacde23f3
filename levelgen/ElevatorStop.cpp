#include "levelgen/ElevatorStop.h"

#include "world/MechanismRecords.h"
#include "world/SceneryNumbers.h"

namespace parkline {

namespace {

constexpr float kDeckThickness = 0.1f;  // the lift's own deck
constexpr float kRailRoom = 0.2f;       // between its rails and the lane's walls

}  // namespace

ElevatorStop::ElevatorStop(glm::vec2 mouth, glm::vec2 dir, float laneWidth, const LevelParams& p,
                           const FitMeasures& fit)
    : mouth_(mouth), dir_(dir), rise_(p.mechanisms.liftRise) {
    const float stretch = p.mechanisms.liftStretchFor(fit);
    length_ = fit.liftLength * stretch;
    // Rails inside the lane's walls.
    scale_ = {(laneWidth - 2 * kRailRoom) / (fit.liftWidth + 0.35f), 1, stretch};
}

void ElevatorStop::placeLift(LayoutBuilder& out) const {
    using M = MechanismRecords;
    const glm::vec2 at = mouth_ - dir_ * (kLip + length_ * 0.5f);
    nlohmann::json& lift =
        out.addParent("Mechanisms", {M::elevator, "Elevator", at, dir_, 0, scale_});
    LayoutBuilder::addPart(lift, "Elevator Lower Station", M::elevatorLower, glm::vec3(0));
    // The lift's deck top level with the parking deck up there.
    LayoutBuilder::addPart(lift, "Elevator Upper Station", M::elevatorUpper,
                           {0, rise_ - kDeckThickness, 0});
}

void ElevatorStop::placeDeck(LayoutBuilder& out, glm::vec2 centre, glm::vec2 size) const {
    // Its local x runs across the lane's heading: the area's lateral axis.
    out.add(
        "Mechanisms",
        {SceneryNumbers::kRaisedDeck, "Parking Deck", centre, dir_, 0, {size.x, rise_, size.y}});
}

}  // namespace parkline
