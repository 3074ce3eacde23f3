/*
 * Sets a level's crossings, ferry and elevator from its mode, number and setting, then works out
 * how much straight lane they take and whether a vehicle fits them. forLevel() leaves both
 * stretches at 0; stretch() and liftStretchFor() turn that 0 into a size once the vehicle's
 * measures are known. The run methods build on those two, length() adds them up, and refusal()
 * tests the same figures. Nothing is cached, so a knob changed by hand counts at the next call.
 */
#include "levelgen/MechanismParams.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "levelgen/LevelParams.h"
#include "levelgen/Rise.h"

namespace parkline {

namespace {

constexpr int kFirstLevel = 8;  // machinery starts here

// Each knob from its level-8 value to its level-30 value.
struct MechanismCurve {
    int mode;
    // Crossings and cars are fractional because forLevel() floors them: an end value of 2.4 gives
    // 2 at level 30, and the fraction shifts the level at which the count steps up.
    Rise crossings, cars, speed, gap;
};

// The truck crosses slower and is long, so its traffic stays thinner.
constexpr MechanismCurve mechanismCurves[] = {
    {2, {1, 2.4f}, {1, 2.0f}, {3.0f, 4.5f}, {6, 14}},
    {4, {1, 3.4f}, {1, 2.6f}, {3.5f, 5.5f}, {8, 20}},
};

// Metres from the deck's middle to the near edge of its car zone, and the
// room the car keeps inside the deck's near end.
float seatedLength(const FitMeasures& fit, float stretch) {
    // The stretch scales the whole sum, zone offset included: an 8 m deck with its zone at 1 m
    // gives 5 m at stretch 1 and 8 m at 1.6.
    return (fit.platformLength * 0.5f + fit.platformZoneNear) * stretch;
}

}  // namespace

MechanismParams MechanismParams::forLevel(int mode, int level, Setting setting) {
    MechanismParams p;
    const MechanismCurve* c =
        std::find_if(std::begin(mechanismCurves), std::end(mechanismCurves),
                     [mode](const MechanismCurve& m) { return m.mode == mode; });
    // A mode without a row, or a level below 8, keeps the defaults: no crossings, ferry or lift,
    // so length() is 0 and refusal() finds nothing to object to.
    if (c == std::end(mechanismCurves) || level < kFirstLevel) return p;
    // 0 at level 8, 0.5 at level 19, 1 at level 30; the clamp holds higher levels at the level-30
    // values.
    const float t =
        std::clamp(static_cast<float>(level - kFirstLevel) / (30.0f - kFirstLevel), 0.0f, 1.0f);
    // The small addition keeps a value that rounding left just under a whole number from losing a
    // crossing or a car.
    p.crossings = static_cast<int>(std::floor(c->crossings.at(t) + 1e-4f));
    p.trafficCars = static_cast<int>(std::floor(c->cars.at(t) + 1e-4f));
    p.trafficSpeed = c->speed.at(t);
    // Every other level ferries, the rest cross roads only.
    if (level % 2 == 0) p.ferryGap = c->gap.at(t);
    // The garage parks on its upper deck.
    if (setting == Setting::Garage) p.liftRise = kStorey;
    return p;
}

float MechanismParams::stretch(const FitMeasures& fit) const {
    // A given stretch is used as it stands, even if too short for the vehicle; refusal() catches
    // that case.
    if (platformStretch > 0) return platformStretch;
    // The whole car on the deck when its front reaches the car zone.
    const float need = fit.vehicleLength + 0.6f;
    // Rounded up to a tenth so the deck never falls short of the need, and never under the
    // template's own size. A 7 m vehicle needs 7.6 m; over 5 m that is 1.52, so 1.6. A 4.3 m car
    // gives 0.98, so 1.
    return std::max(1.0f, std::ceil(need / seatedLength(fit, 1.0f) * 10.0f) / 10.0f);
}

float MechanismParams::liftStretchFor(const FitMeasures& fit) const {
    if (liftStretch > 0) return liftStretch;
    const float need = fit.vehicleLength + 0.6f;
    // The same sizing with the lift's measures: 4.9 m over 3.25 + 0.8 m is about 1.21, so the
    // default car gets 1.3.
    return std::max(1.0f,
                    std::ceil(need / (fit.liftLength * 0.5f + fit.liftZoneNear) * 10.0f) / 10.0f);
}

float MechanismParams::liftRun(const FitMeasures& fit) const {
    // The stretched lift plus half a metre: 6.5 m at 1.3 takes 8.95 m of lane.
    return liftRise > 0 ? fit.liftLength * liftStretchFor(fit) + 0.5f : 0.0f;
}

float MechanismParams::crossingRun() {
    return kRoadWidth + 2 * kStopRoom;
}

float MechanismParams::ferryRun(const FitMeasures& fit) const {
    // Two deck lengths besides the water: a 6 m gap with an 8 m deck at stretch 1 takes 22 m.
    return ferryGap > 0 ? 2 * fit.platformLength * stretch(fit) + ferryGap : 0.0f;
}

float MechanismParams::length(const FitMeasures& fit) const {
    return static_cast<float>(crossings) * crossingRun() + ferryRun(fit) + liftRun(fit);
}

std::string MechanismParams::refusal(const FitMeasures& fit, float laneWidth) const {
    std::ostringstream out;
    // The same need that stretch() sizes for, so the deck length test below is there for a
    // platformStretch set by hand.
    const float reach = fit.vehicleLength + 0.6f;
    const float seated = seatedLength(fit, stretch(fit));
    // Only the first failing test is reported. Traffic is tested only when there is a crossing, as
    // a level without one has 0 cars. Comparisons written as !(a >= b) also refuse a NaN, which a
    // plain a < b would let through.
    if (crossings < 0 || crossings > kMostCrossings)
        out << "crossings " << crossings << ": must be 0 to " << kMostCrossings;
    else if (crossings > 0 && (trafficCars < 1 || trafficCars > kMostTrafficCars))
        out << "traffic cars " << trafficCars << ": a crossing needs 1 to " << kMostTrafficCars;
    else if (crossings > 0 && !(trafficSpeed > 0 && trafficSpeed <= kFastestTraffic))
        out << "traffic speed " << trafficSpeed << ": must be above 0 and at most "
            << kFastestTraffic << " m/s";
    else if (ferryGap != 0 && !(ferryGap >= kLeastFerryGap))
        out << "ferry gap " << ferryGap << ": under " << kLeastFerryGap
            << " m is no water to cross (0: no ferry)";
    else if (ferryGap > 0 && !(ferryGap + fit.platformLength * stretch(fit) <= kFerryReach))
        out << "ferry gap " << ferryGap << ": wider than the platform reaches (it travels at most "
            << kFerryReach << " m, deck included)";
    else if (ferryGap > 0 && !(seated >= reach))
        out << "platform stretch " << stretch(fit) << ": the " << fit.platformLength * stretch(fit)
            << " m deck is shorter than the " << fit.vehicleLength << " m vehicle needs";
    else if (ferryGap > 0 &&
             !(fit.platformWidth >= fit.vehicleWidth + 2 * LevelParams::kLeastSideRoom))
        out << "ferry gap " << ferryGap << ": the " << fit.platformWidth
            << " m platform is too narrow for the " << fit.vehicleWidth << " m vehicle";
    else if (liftRise != 0 && !(liftRise >= kLowestLift && liftRise <= kHighestLift))
        out << "lift rise " << liftRise << ": must be " << kLowestLift << " to " << kHighestLift
            << " m (0: no lift)";
    else if (liftRise > 0 && !((fit.liftLength * 0.5f + fit.liftZoneNear) * liftStretchFor(fit) >=
                               fit.vehicleLength + 0.6f))
        out << "lift stretch " << liftStretchFor(fit) << ": the "
            << fit.liftLength * liftStretchFor(fit) << " m lift is smaller than the "
            << fit.vehicleLength << " m vehicle";
    else if (liftRise > 0 && !(fit.liftWidth >= fit.vehicleWidth + 2 * LevelParams::kLeastSideRoom))
        out << "lift rise " << liftRise << ": the " << fit.liftWidth
            << " m lift is too narrow for the " << fit.vehicleWidth << " m vehicle";
    else if (ferryGap > 0 && !(laneWidth <= fit.platformWidth + 0.2f))
        out << "lane ratio " << laneWidth / fit.vehicleWidth << ": a " << laneWidth
            << " m lane is wider than the " << fit.platformWidth << " m platform fills";
    return out.str();
}

}  // namespace parkline
