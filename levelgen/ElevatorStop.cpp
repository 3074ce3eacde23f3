#include "levelgen/ElevatorStop.h"

#include <cmath>

#include "world/MechanismRecords.h"
#include "world/SceneryNumbers.h"

namespace parkline {

namespace {

float tidy(float v) {
    return std::round(v * 1000.0f) / 1000.0f;
}

constexpr float kDeckThickness = 0.1f;  // the lift's own deck
constexpr float kRailRoom = 0.2f;       // between its rails and the lane's walls

nlohmann::json station(const char* name, int32_t number, float y) {
    return {{"name", name},
            {"position", {0, tidy(y), 0}},
            {"modelData", {{"modelNumber", number}, {"modelName", name}}}};
}

}  // namespace

ElevatorStop::ElevatorStop(glm::vec2 mouth, glm::vec2 dir, float laneWidth, const LevelParams& p,
                           const FitMeasures& fit)
    : mouth_(mouth), dir_(dir), rise_(p.mechanisms.liftRise) {
    const float stretch = p.mechanisms.liftStretchFor(fit);
    length_ = fit.liftLength * stretch;
    // Rails inside the lane's walls.
    scale_ = {tidy((laneWidth - 2 * kRailRoom) / (fit.liftWidth + 0.35f)), 1, tidy(stretch)};
}

void ElevatorStop::placeLift(LayoutBuilder& out) const {
    using M = MechanismRecords;
    const glm::vec2 at = mouth_ - dir_ * (kLip + length_ * 0.5f);
    nlohmann::json& lift =
        out.addParent("Mechanisms", {M::elevator, "Elevator", at, dir_, 0, scale_});
    lift["children"].push_back(station("Elevator Lower Station", M::elevatorLower, 0));
    // The lift's deck top level with the parking deck up there.
    lift["children"].push_back(
        station("Elevator Upper Station", M::elevatorUpper, rise_ - kDeckThickness));
}

void ElevatorStop::placeDeck(LayoutBuilder& out, glm::vec2 centre, glm::vec2 size) const {
    // Its local x runs across the lane's heading: the area's lateral axis.
    out.add("Mechanisms", {SceneryNumbers::kRaisedDeck,
                           "Parking Deck",
                           centre,
                           dir_,
                           0,
                           {tidy(size.x), rise_, tidy(size.y)}});
}

}  // namespace parkline
