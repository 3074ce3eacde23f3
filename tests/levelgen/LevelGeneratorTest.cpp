// The level generator: the curve of each mode rises and stays drivable, bad
// parameters are refused naming the parameter, and a level's layout holds
// its bays in order, its path from the spawn and no scenery in the lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "levelgen/LaneRoute.h"
#include "levelgen/LevelDifficulty.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ModeTableText.h"
#include "levelgen/RaceCourse.h"
#include "levelgen/RaceGenerator.h"
#include "world/MechanismRecords.h"
#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace {

using parkline::FitMeasures;
using parkline::LevelGenerator;
using parkline::LevelParams;

// Measures of the truck, set over the defaults of FitMeasures. Members not set here, such as
// liftLength, liftZoneNear and platformLength, keep their default values, so the truck is tested
// against the same lift and platform as the car.
FitMeasures truck() {
    FitMeasures f;
    f.vehicleWidth = 2.5f;
    f.vehicleLength = 8.0f;
    f.turnRadius = 9.0f;
    f.bayWidth = 4.0f;
    f.bayLength = 11.0f;
    f.parkedWidth = 2.4f;
    f.parkedLength = 6.0f;
    f.truck = true;
    return f;
}

// Mode 2 is driven with the truck and the other modes with the default car. The length, the
// refusal and the generated level of one case must all use the same fit, since each is worked out
// from these measures.
FitMeasures fitFor(int mode) {
    return mode == 2 ? truck() : FitMeasures{};
}

// Each level is compared with the one before it, and level 1 with itself. The comparisons allow
// equality, so a value may stay flat for some levels but may not turn back.
TEST(LevelParams, EachModeRisesAndEveryLevelIsDrivable) {
    for (int mode : {0, 1, 2, 4}) {
        LevelParams before = LevelParams::forLevel(mode, 1, 1);
        for (int level = 1; level <= 30; ++level) {
            LevelParams p = LevelParams::forLevel(mode, level, 1);
            // The length is raised to the least that this fit needs before the refusal is asked,
            // so that a short path from the curve does not hide the parameters under test.
            p.pathLength = std::max(p.pathLength, p.minimumLength(fitFor(mode)));
            EXPECT_EQ(p.refusal(fitFor(mode)), "") << "mode " << mode << " level " << level;
            EXPECT_LE(p.laneRatio, before.laneRatio) << "mode " << mode << " level " << level;
            EXPECT_LE(p.bayGap, before.bayGap);
            EXPECT_GE(p.turns, before.turns);
            EXPECT_GE(p.totalBays(), before.totalBays());
            // Cones and gates are added together, so a level may trade one kind for the other as
            // long as the total does not fall.
            EXPECT_GE(p.slalomCones + p.gates, before.slalomCones + before.gates);
            before = p;
        }
        // After the loop `before` holds level 30. This strict check is needed because a curve that
        // never changed would pass all the comparisons above.
        EXPECT_GT(before.totalBays(), LevelParams::forLevel(mode, 1, 1).totalBays())
            << "mode " << mode;
    }
    // The hard mode is tighter than the simple one all the way.
    for (int level = 1; level <= 30; ++level)
        EXPECT_LT(LevelParams::forLevel(1, level, 1).laneRatio,
                  LevelParams::forLevel(0, level, 1).laneRatio);
}

TEST(LevelParams, FromLevelTenTheParkingModesMixLaneBaysAndRampsGettingTighter) {
    using parkline::LaneBay;
    for (int mode : {0, 1}) {
        // The comparison starts from level 10 itself, because the levels below it have no lane bay
        // or ramp to compare with.
        LevelParams before = LevelParams::forLevel(mode, 10, 1);
        // Any three levels in a row hold a parallel bay, one backed into and
        // forward bays only; any two a ramp.
        for (int level = 10; level <= 30; ++level) {
            LevelParams p = LevelParams::forLevel(mode, level, 1);
            p.pathLength = std::max(p.pathLength, p.minimumLength(FitMeasures{}));
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            // The window slides by one level: 10, 11 and 12 must give three different values, then
            // 11, 12 and 13, and so on. The guard stops it at 28, 29 and 30.
            if (level + 2 <= 30) {
                std::set<LaneBay> kinds;
                for (int k = 0; k < 3; ++k)
                    kinds.insert(LevelParams::forLevel(mode, level + k, 1).laneBay);
                EXPECT_EQ(kinds.size(), 3u);
            }
            if (level + 1 <= 30) {
                // A level without a ramp has height 0, so the sum is positive when at least one of
                // the two neighbours has a ramp.
                EXPECT_GT(p.rampHeight + LevelParams::forLevel(mode, level + 1, 1).rampHeight, 0);
            }
            // These values are compared at each level, whichever bay kind it has and whether or
            // not it has a ramp. The curve must therefore keep them in order even in levels that
            // do not use them.
            EXPECT_LE(p.parallelGap, before.parallelGap);
            EXPECT_GE(p.bayAngle, before.bayAngle);
            EXPECT_GE(p.rampSlope, before.rampSlope);
            EXPECT_LE(p.totalBays(), 3);
            EXPECT_EQ(p.refusal(FitMeasures{}), "");
            before = p;
        }
        // Level 9 is the last one before the mix begins, which pins the start to exactly level 10.
        EXPECT_EQ(LevelParams::forLevel(mode, 9, 1).laneBay, LaneBay::None);
        EXPECT_EQ(LevelParams::forLevel(mode, 9, 1).rampHeight, 0);
    }
    // The hard mode's gaps are the tighter, its bays the more angled.
    for (int level = 10; level <= 30; ++level) {
        EXPECT_LT(LevelParams::forLevel(1, level, 1).parallelGap,
                  LevelParams::forLevel(0, level, 1).parallelGap);
        EXPECT_GT(LevelParams::forLevel(1, level, 1).bayAngle,
                  LevelParams::forLevel(0, level, 1).bayAngle);
    }
    // Others' modes keep their own levels.
    for (int mode : {2, 4})
        EXPECT_EQ(LevelParams::forLevel(mode, 20, 1).laneBay, LaneBay::None);
}

// Starts each case from one drivable level, spoils it, and expects both the refusal text to hold
// the parameter's name and the generator to give no level.
TEST(LevelParams, RefusesWhatCannotBeDrivenNamingTheParameter) {
    struct Case {
        const char* named;
        void (*spoil)(LevelParams&);
    };
    // A case sets a second value where the parameter matters only together with it: a car count
    // needs a crossing, a platform stretch needs a ferry gap, and a ramp slope needs a ramp
    // height. The lambdas capture nothing, so they convert to plain function pointers.
    const Case cases[] = {
        {"lane ratio", [](LevelParams& p) { p.laneRatio = 0.9f; }},
        {"lane ratio", [](LevelParams& p) { p.laneRatio = 1.2f; }},
        {"bays", [](LevelParams& p) { p.bays = 0; }},
        {"bays", [](LevelParams& p) { p.bays = 9; }},
        {"bay gap", [](LevelParams& p) { p.bayGap = 0.3f; }},
        {"path length", [](LevelParams& p) { p.turns = 6, p.pathLength = 30; }},
        {"slalom cones", [](LevelParams& p) { p.slalomCones = -1; }},
        {"gates", [](LevelParams& p) { p.gates = 20; }},
        {"crossings", [](LevelParams& p) { p.mechanisms.crossings = 5; }},
        {"traffic cars",
         [](LevelParams& p) { p.mechanisms.crossings = 1, p.mechanisms.trafficCars = 0; }},
        {"traffic speed",
         [](LevelParams& p) {
             // One crossing with one car passes the car count check, so the zero speed is what
             // gets refused.
             p.mechanisms.crossings = 1, p.mechanisms.trafficCars = 1;
             p.mechanisms.trafficSpeed = 0;
         }},
        {"ferry gap", [](LevelParams& p) { p.mechanisms.ferryGap = 2; }},
        {"ferry gap", [](LevelParams& p) { p.mechanisms.ferryGap = 40; }},  // past its reach
        {"platform stretch",
         [](LevelParams& p) { p.mechanisms.ferryGap = 8, p.mechanisms.platformStretch = 0.5f; }},
        {"lane ratio",  // wider than the platform's deck
         [](LevelParams& p) { p.mechanisms.ferryGap = 8, p.laneRatio = 3.2f; }},
        {"lift rise", [](LevelParams& p) { p.mechanisms.liftRise = 9; }},
        {"lift stretch",  // a lift smaller than the car
         [](LevelParams& p) { p.mechanisms.liftRise = 3.5f, p.mechanisms.liftStretch = 0.6f; }},
        {"parallel gap",
         [](LevelParams& p) { p.laneBay = parkline::LaneBay::Parallel, p.parallelGap = 1.1f; }},
        {"bay angle",
         [](LevelParams& p) { p.laneBay = parkline::LaneBay::Reverse, p.bayAngle = 90; }},
        {"bays", [](LevelParams& p) { p.laneBay = parkline::LaneBay::Reverse, p.bays = 5; }},
        {"ramp slope", [](LevelParams& p) { p.rampHeight = 1, p.rampSlope = 0.35f; }},
        {"ramp slope", [](LevelParams& p) { p.rampHeight = 1, p.rampSlope = 0; }},
        {"ramp height", [](LevelParams& p) { p.rampHeight = 3.5f; }},
        {"deck run", [](LevelParams& p) { p.rampHeight = 1, p.deckRun = 2; }},
    };
    for (const Case& c : cases) {
        LevelParams p = LevelParams::forLevel(0, 5, 1);
        // Set before the spoiling, so that the other cases are not refused for their length while
        // the path length case can still cut it to 30.
        p.pathLength = 200;
        c.spoil(p);
        const std::string why = p.refusal(FitMeasures{});
        EXPECT_NE(why.find(c.named), std::string::npos) << "\"" << why << "\"";
        EXPECT_FALSE(LevelGenerator::generate(p, FitMeasures{})) << c.named;
    }
}

// Every object of one group of the layout, with its number.
std::vector<const nlohmann::json*> group(const nlohmann::json& layout, const std::string& name) {
    // The pointers lead into the given layout, so it must outlive the returned list. A name that
    // no group has gives an empty list, and groups sharing a name are joined in layout order.
    std::vector<const nlohmann::json*> out;
    // The layout is const, so operator[] cannot add a missing key: each group must have a name,
    // and a matching one must have children.
    for (const auto& g : layout["children"])
        if (g["name"] == name)
            for (const auto& o : g["children"])
                out.push_back(&o);
    return out;
}

// Drops the height: the x of the result is the world x and its y is the world z. The distances and
// directions below are all taken on this plane.
glm::vec2 ground(const nlohmann::json& o) {
    return {o["position"][0].get<float>(), o["position"][2].get<float>()};
}

TEST(LevelGenerator, LayoutHoldsBaysInOrderAPathFromTheSpawnAndAClearLane) {
    for (int mode : {0, 2}) {
        for (int level : {1, 15, 30}) {
            LevelParams p = LevelParams::forLevel(mode, level, 3);
            // The extra 8 leaves the generator some room above the bare minimum length.
            p.pathLength = std::max(p.pathLength, p.minimumLength(fitFor(mode)) + 8);
            const auto made = LevelGenerator::generate(p, fitFor(mode));
            ASSERT_TRUE(made) << made.error;
            // Generating twice from equal parameters must give equal JSON, so nothing outside the
            // parameters and the fit may steer the result.
            EXPECT_EQ(made.layout, LevelGenerator::generate(p, fitFor(mode)).layout)
                << "the same parameters give the same level";
            const auto bays = group(made.layout, "ParkingBays");
            ASSERT_EQ(bays.size(), static_cast<size_t>(p.totalBays()));
            for (const auto* b : bays)
                EXPECT_EQ((*b)["modelData"]["modelNumber"],
                          mode == 2 ? parkline::TemplateRoles::kTruckParkingBay
                                    : parkline::TemplateRoles::kParkingBay);
            const auto path = group(made.layout, "Path");
            ASSERT_EQ(path.size(), 1u);
            const auto& points = (*path[0])["children"];
            ASSERT_GE(points.size(), 2u);
            // Compared exactly, without a tolerance: the spawn is the origin itself and not a
            // point near it.
            EXPECT_EQ(ground(points[0]), glm::vec2(0)) << "point 0 is the spawn";
            ASSERT_GE(made.route.size(), 3u);
            // The route runs through every bay's middle, the first before the second.
            size_t seen = 0;
            // The count moves on only when a route point lies on the middle of the next bay
            // awaited. If the route met the second bay before the first, the second would not be
            // counted at that point, so a wrong order leaves the count short.
            for (const glm::vec3& pt : made.route)
                if (seen < bays.size() &&
                    glm::length(glm::vec2(pt.x, pt.z) - ground(*bays[seen])) < 0.01f)
                    ++seen;
            EXPECT_EQ(seen, bays.size());
            // Nothing of the dressing stands within the lane along the route.
            const float half = p.laneWidth(fitFor(mode)) * 0.5f;
            // Distances run from the middle of each object to each point of the route and must
            // exceed half the lane's width. A lane 4 wide, for example, needs more than 2 on
            // either side.
            for (const char* g : {"Furniture", "Blocks"})
                for (const auto* o : group(made.layout, g))
                    for (const glm::vec3& pt : made.route)
                        EXPECT_GT(glm::length(ground(*o) - glm::vec2(pt.x, pt.z)), half)
                            << g << " at " << (*o)["position"] << ", mode " << mode << " level "
                            << level;
        }
    }
}

TEST(MechanismParams, MachineryFromLevelEightOnInTheTruckAndSteeringModesOnly) {
    for (int mode : {0, 1, 2, 4}) {
        parkline::MechanismParams before;
        // Zeroed so that the first level with machinery passes the speed comparison whatever speed
        // MechanismParams starts with.
        before.trafficSpeed = 0;
        for (int level = 1; level <= 30; ++level) {
            const auto m = LevelParams::forLevel(mode, level, 1).mechanisms;
            // Modes 0 and 1 have no machinery at any level, while modes 2 and 4 have it from level
            // 8 on. Levels without it are skipped below and leave `before` as it was.
            const bool has = mode == 2 || mode == 4 ? level >= 8 : false;
            EXPECT_EQ(m.crossings > 0, has) << "mode " << mode << " level " << level;
            if (!has) continue;
            EXPECT_GE(m.crossings, before.crossings);
            EXPECT_GE(m.trafficCars, before.trafficCars);
            EXPECT_GE(m.trafficSpeed, before.trafficSpeed);
            // Even levels have a ferry gap and odd ones have none: level 8 does, level 9 does not.
            EXPECT_EQ(m.ferryGap > 0, level % 2 == 0) << "a ferry every other level";
            before = m;
        }
        // The truck fits the stretched platform and lift the curve gives it.
        EXPECT_EQ(LevelParams::forLevel(mode, 24, 1).mechanisms.refusal(fitFor(mode), 5.0f), "");
    }
}

// Keeps the height, which ground() drops, for the checks on lift stations, bays and the platform's
// travel.
glm::vec3 position(const nlohmann::json& o) {
    return {o["position"][0].get<float>(), o["position"][1].get<float>(),
            o["position"][2].get<float>()};
}

// Gives the first object with the model number, or null when there is none, so callers assert on
// the result before reading it. The pointer still belongs to the layout the list was taken from.
const nlohmann::json* numbered(const std::vector<const nlohmann::json*>& list, int32_t number) {
    for (const auto* o : list)
        if ((*o)["modelData"]["modelNumber"] == number) return o;
    return nullptr;
}

TEST(LevelGenerator, MachineryStandsOnTheLaneAndItsTrafficHasTheRoadToItself) {
    using M = parkline::MechanismRecords;
    using R = parkline::TemplateRoles;
    for (int mode : {2, 4}) {
        const FitMeasures fit = fitFor(mode);
        // The later checks need a crossing, a ferry and a lift in one level. Being even, level 24
        // has the ferry.
        LevelParams p = LevelParams::forLevel(mode, 24, 1);  // a garage level with it all
        p.pathLength = std::max(p.pathLength, p.minimumLength(fit) + 8);
        const auto made = LevelGenerator::generate(p, fit);
        ASSERT_TRUE(made) << made.error;
        const auto& m = p.mechanisms;
        const auto parts = group(made.layout, "Mechanisms");
        // The elevator lifts the car to the parking deck, where the bays are.
        const auto* lift = numbered(parts, M::elevator);
        ASSERT_NE(lift, nullptr) << "mode " << mode;
        const auto& stations = (*lift)["children"];
        ASSERT_EQ(stations.size(), 2u);
        EXPECT_EQ(position(stations[0]).y, 0.0f);
        // The upper station is 0.1 below the lift's rise, while the bays checked further down
        // stand at exactly that rise.
        EXPECT_NEAR(position(stations[1]).y, m.liftRise - 0.1f, 1e-3f);
        // The lift's z scale stretches both the half length and the near zone. Together they must
        // be at least as long as the vehicle, which is why the longer truck may need more stretch
        // than the car.
        EXPECT_GE((*lift)["scale"][2].get<float>() * (fit.liftLength * 0.5f + fit.liftZoneNear),
                  fit.vehicleLength);
        for (const auto* b : group(made.layout, "ParkingBays"))
            EXPECT_FLOAT_EQ(position(*b).y, m.liftRise);
        // The platform carries the car over the water and its own length.
        const auto* deck = numbered(parts, R::kMovingPlatform);
        ASSERT_NE(deck, nullptr);
        const float stretch = (*deck)["scale"][2].get<float>();
        // The stations are children of the platform, so its z scale stretches their positions too
        // and must be multiplied back in. With a platform 10 long, a stretch of 1.5 and a gap of
        // 8, the travel is 8 + 15 = 23, stored as about 15.33.
        EXPECT_NEAR(position((*deck)["children"][1]).z * stretch,
                    m.ferryGap + fit.platformLength * stretch, 0.01f);
        // Every crossing's cars loop on a road no wall, prop or dressing stands on.
        ASSERT_EQ(made.traffic.size(), static_cast<size_t>(m.crossings * m.trafficCars));
        for (const auto& t : made.traffic) {
            // A path that is not closed would end instead of leading the cars round again.
            EXPECT_TRUE(t.closed);
            EXPECT_NEAR(t.carSpeed, m.trafficSpeed, 0.05f);
            // The 1.2 is measured from the middle of each object to each point of the traffic
            // path. Any wall, prop or cone placed across the road would come closer than that at
            // some point.
            for (const char* g : {"Walls", "Furniture", "Blocks", "Parked", "Cones"})
                for (const auto* o : group(made.layout, g))
                    for (const glm::vec3& q : t.path)
                        EXPECT_GT(glm::length(ground(*o) - glm::vec2(q.x, q.z)), 1.2f)
                            << g << " " << (*o)["name"] << " on the road, mode " << mode;
        }
    }
    // The other modes' levels stay as they were.
    LevelParams p = LevelParams::forLevel(0, 24, 1);
    // The same level number as above but in mode 0, so the missing traffic and machinery come from
    // the mode and not from an early level.
    p.pathLength = std::max(p.pathLength, p.minimumLength(FitMeasures{}) + 8);
    const auto plain = LevelGenerator::generate(p, FitMeasures{});
    ASSERT_TRUE(plain) << plain.error;
    EXPECT_TRUE(plain.traffic.empty());
    EXPECT_TRUE(group(plain.layout, "Mechanisms").empty());
}

// A level of mode 0 with `bay` beside the lane and a ramp.
parkline::GeneratedLevel withLaneBay(parkline::LaneBay bay) {
    // Level 20 supplies whatever is not set below, including the parallel gap that the bay test
    // reads again from the same level.
    LevelParams p = LevelParams::forLevel(0, 20, 1);
    p.laneBay = bay;
    p.rampHeight = 1.2f;
    p.rampSlope = 0.15f;
    // Must come after the bay and the ramp are set, because the least length is asked of the
    // parameters as they then stand.
    p.pathLength = std::max(p.pathLength, p.minimumLength(FitMeasures{}) + 8);
    return LevelGenerator::generate(p, FitMeasures{});
}

TEST(LaneBlocks, RampMeetsTheDeckAndTheGroundWithoutAStep) {
    const auto made = withLaneBay(parkline::LaneBay::None);
    ASSERT_TRUE(made) << made.error;
    const auto decks = group(made.layout, "Decks");
    std::vector<const nlohmann::json*> ramps, deck;
    for (const auto* o : decks)
        ((*o)["name"] == "Ramp" ? ramps : deck).push_back(o);
    // One ramp leads up to the deck and one leads down, so both are held to the same geometry
    // below.
    ASSERT_EQ(ramps.size(), 2u);
    ASSERT_EQ(deck.size(), 1u);
    // The deck's y scale is read directly as the height of its top, which must equal the ramp
    // height of 1.2 that withLaneBay sets.
    const float top = (*deck[0])["scale"][1].get<float>();
    EXPECT_FLOAT_EQ(top, 1.2f);
    for (const auto* r : ramps) {
        // The slab's top face runs from the ground to the deck's top.
        const float pitch = glm::radians(-(*r)["euler"][0].get<float>());
        const float thick = (*r)["scale"][1].get<float>(), along = (*r)["scale"][2].get<float>();
        // The ramp's position is the middle of its underside, so the middle of the top face is
        // higher by the thickness times the cosine. At slope 0.15 and height 1.2 the slab is about
        // 8.09 long and this middle is at 0.6; half the length times the sine, also 0.6, takes the
        // ends to 0 and 1.2.
        const float middle = (*r)["position"][1].get<float>() + thick * std::cos(pitch);
        EXPECT_NEAR(middle - along * 0.5f * std::sin(pitch), 0.0f, 0.01f);
        EXPECT_NEAR(middle + along * 0.5f * std::sin(pitch), top, 0.01f);
        EXPECT_NEAR(std::tan(pitch), 0.15f, 1e-3f);
        // Thick enough to stand on the ground at its high end.
        EXPECT_LE(middle + along * 0.5f * std::sin(pitch) - thick * std::cos(pitch), 0.0f);
        // Half the deck and half the ramp's ground length would separate their middles if the
        // ramp's position were on its top face. It is on the underside, which the tilt brings
        // nearer to the deck by the thickness times the sine, hence the subtraction.
        const float reach = glm::length(ground(*r) - ground(*deck[0]));
        const float deckRun = (*deck[0])["scale"][2].get<float>();
        EXPECT_NEAR(reach, (deckRun + along * std::cos(pitch)) * 0.5f - thick * std::sin(pitch),
                    0.05f)
            << "the slab's top edge meets the deck's end";
    }
}

TEST(LaneBlocks, LaneBaysComeFirstBetweenParkedCars) {
    const FitMeasures fit;
    for (auto kind : {parkline::LaneBay::Parallel, parkline::LaneBay::Reverse}) {
        const auto made = withLaneBay(kind);
        ASSERT_TRUE(made) << made.error;
        const auto bays = group(made.layout, "ParkingBays");
        ASSERT_GE(bays.size(), 2u);
        // The lane bay is expected at index 0, ahead of the level's other bays, so the code that
        // orders the bays must keep it there.
        const glm::vec2 bay = ground(*bays[0]);
        // Its neighbours are the nearest parked cars.
        std::vector<float> near;
        for (const auto* o : group(made.layout, "Parked"))
            near.push_back(glm::length(ground(*o) - bay));
        std::sort(near.begin(), near.end());
        ASSERT_GE(near.size(), 2u);
        // An object that is not turned may have no euler entry, and it is then read as yaw 0.
        const float yaw = (*bays[0]).contains("euler") ? (*bays[0])["euler"][1].get<float>() : 0;
        if (kind == parkline::LaneBay::Parallel) {
            // The parallel gap is a multiple of the vehicle's length. With a gap of 8 and parked
            // cars 6 long, each neighbour's middle is (8 + 6) / 2 = 7 from the bay's middle.
            const float gap = LevelParams::forLevel(0, 20, 1).parallelGap * fit.vehicleLength;
            EXPECT_NEAR(near[0], (gap + fit.parkedLength) * 0.5f, 0.01f);
            EXPECT_NEAR(near[1], near[0], 0.01f) << "one car ahead, one behind";
        } else {
            // Angled to the lane, its open end (+z) facing on along the lane,
            // away from the way the car comes; its other end against a wall.
            const auto& points = (*group(made.layout, "Path")[0])["children"];
            glm::vec2 lane{0}, best{1e9f};
            // Finds the lane's direction beside the bay: the path stretch whose midpoint is
            // nearest wins. Stretches of length 1 or less are passed over, and best.x keeps the
            // smallest distance so far.
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const glm::vec2 a = ground(points[i]), b = ground(points[i + 1]);
                const float off = glm::length(bay - (a + b) * 0.5f);
                if (off < best.x && glm::length(b - a) > 1)
                    best.x = off, lane = glm::normalize(b - a);
            }
            // The bay's local +z after a turn by yaw about the vertical axis: yaw 0 gives (0, 1)
            // and yaw 90 gives (1, 0).
            const glm::vec2 open{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
            // The cosine falls as the angle grows, so the two checks together hold the bay between
            // 30 and 80 degrees from the lane's direction.
            EXPECT_GT(glm::dot(open, lane), std::cos(glm::radians(80.0f)));
            EXPECT_LT(glm::dot(open, lane), std::cos(glm::radians(30.0f)));
            // Half a bay length behind the middle is the closed end. The wall search takes the
            // nearest wall piece by its middle, so a wall passing there may still measure a little
            // over zero.
            const glm::vec2 back = bay - open * (fit.bayLength * 0.5f);
            float wall = 1e9f;
            for (const auto* o : group(made.layout, "Walls"))
                wall = std::min(wall, glm::length(ground(*o) - back));
            EXPECT_LT(wall, 2.0f) << "a wall closes the bay's back end";
            EXPECT_GT(near[0], fit.vehicleWidth + 0.3f);
        }
    }
}

TEST(LaneRoute, QuarterTurnsEndSquareAndAUTurnComesBackBeside) {
    // Starts at the origin heading along +y of the plane, with a half width of 1.5. The straight
    // ends at (0, 10), and the quarter turn of radius 6 then adds 6 on both axes, giving (6, 16)
    // heading along +x.
    parkline::LaneRoute r({0, 0}, {0, 1}, 1.5f);
    r.straight(10);
    r.turn(6, 1);
    EXPECT_NEAR(r.end().at.x, 6, 1e-3f);
    EXPECT_NEAR(r.end().at.y, 16, 1e-3f);
    EXPECT_NEAR(glm::dot(r.end().dir, glm::vec2(1, 0)), 1, 1e-4f);
    EXPECT_FALSE(r.crossesItself(20, 1.5f));
    // The second quarter turn goes the same way and ends at (12, 10) heading back, so the straight
    // of 10 brings the end to (12, 0), beside the start.
    r.turn(6, 1);
    r.straight(10);
    EXPECT_NEAR(r.end().at.x, 12, 1e-3f);
    EXPECT_NEAR(r.end().at.y, 0, 1e-3f);
    EXPECT_FALSE(r.crossesItself(30, 1.5f)) << "12 m apart, lanes 3 m wide";
    // With a half width of 10 the two legs would need 20 between them and have 12, so they count
    // as crossing.
    EXPECT_TRUE(r.crossesItself(30, 10.0f));
    // The value is negative inside the lane and positive beyond its edge: a point 3.5 from the
    // middle line is 3.5 - 1.5 = 2 outside.
    EXPECT_LT(r.outside({0, 5}), 0);
    EXPECT_NEAR(r.outside({-3.5f, 5}), 2.0f, 1e-3f);
    // A hairpin is a half turn: it ends a diameter across, heading back.
    parkline::LaneRoute hairpin({0, 0}, {0, 1}, 1.5f);
    // Half a circle of radius 5 ends 10 across from its start and is about 15.71 long. The length
    // has a wider tolerance than the end point.
    hairpin.arc(5, 3.14159265f, 1);
    EXPECT_NEAR(glm::length(hairpin.end().at - glm::vec2(10, 0)), 0, 1e-3f);
    EXPECT_NEAR(hairpin.end().dir.y, -1, 1e-4f);
    EXPECT_NEAR(hairpin.length(), 3.14159265f * 5, 0.05f);
}

// ------------------------------------------------------------------ races

using parkline::RaceCourse;
using parkline::RaceGenerator;
using parkline::RaceParams;

// The same scheme as for the parking levels: neighbours may be equal, and the last level must be
// clearly beyond the first, with at least four more turns and over 50 more of least length.
TEST(RaceParams, RiseWithTheLevelAndEveryRaceIsDrivable) {
    const FitMeasures fit;
    RaceParams before = RaceParams::forLevel(1, 1, fit);
    for (int level = 1; level <= 30; ++level) {
        const RaceParams p = RaceParams::forLevel(level, 1, fit);
        EXPECT_EQ(p.refusal(fit), "") << "level " << level;
        EXPECT_LE(p.laneRatio, before.laneRatio) << "level " << level;
        EXPECT_GE(p.turnCount, before.turnCount) << "level " << level;
        EXPECT_GE(p.turnAngle, before.turnAngle) << "level " << level;
        EXPECT_LE(p.cornerRadius, before.cornerRadius) << "level " << level;
        EXPECT_LE(p.checkpointGap, before.checkpointGap) << "level " << level;
        before = p;
    }
    const RaceParams first = RaceParams::forLevel(1, 1, fit);
    EXPECT_GT(before.turnCount, first.turnCount + 3);
    EXPECT_GT(before.leastLength(), first.leastLength() + 50);
}

TEST(RaceParams, RefusesWhatCannotBeRacedNamingTheParameter) {
    struct Case {
        const char* named;
        void (*spoil)(RaceParams&);
    };
    const Case cases[] = {
        {"lane ratio", [](RaceParams& p) { p.laneRatio = 0.9f; }},
        {"lane ratio", [](RaceParams& p) { p.laneRatio = 1.2f; }},
        {"start straight", [](RaceParams& p) { p.gridRun = 4; }},
        {"turns 2: the course crosses itself",
         [](RaceParams& p) {
             // Two hairpins the same way bring the road back over its start.
             p.turnCount = 2;
             // A half turn of radius 12 moves the road 24 sideways. A second one the same way
             // moves it 24 back, onto the line it started from.
             p.turns = {{180, 12, 1, 10}, {180, 12, 1, 40}};
             p.length = 200;
         }},
        {"turn 1 radius", [](RaceParams& p) { p.turns[0].radius = 4; }},
        {"turn 2 angle", [](RaceParams& p) { p.turns[1].angle = 200; }},
        {"course length", [](RaceParams& p) { p.length = 30; }},
        {"turns 40", [](RaceParams& p) { p.turnCount = 40; }},
        {"checkpoint gap", [](RaceParams& p) { p.checkpointGap = 0; }},
    };
    const FitMeasures fit;
    for (const Case& c : cases) {
        RaceParams p = RaceParams::forLevel(20, 1, fit);
        // The spoiling functions write to turns 0 and 1, so the level they start from must have
        // both.
        ASSERT_GE(p.turns.size(), 2u);
        c.spoil(p);
        // The name sought may include the value or a turn's number, as in "turns 40" or "turn 2
        // angle", so the refusal must say which turn is wrong.
        const std::string why = p.refusal(fit);
        EXPECT_NE(why.find(c.named), std::string::npos) << "\"" << why << "\"";
        EXPECT_FALSE(RaceGenerator::generate(p, fit)) << c.named;
    }
}

// Which side of the middle line a point is, and how far from it.
float across(const RaceCourse& course, glm::vec2 p) {
    // Scans the samples of the middle line for the nearest one and measures from there. The result
    // is positive on the left of the driving direction and negative on the right, and its
    // precision depends on how closely the samples stand.
    const auto& samples = course.middle().samples();
    const auto* near = &samples.front();
    for (const auto& s : samples)
        if (glm::length(s.at - p) < glm::length(near->at - p)) near = &s;
    return glm::dot(p - near->at, parkline::LaneRoute::left(near->dir));
}

TEST(RaceGenerator, TwoLanesFromTheGridOverTheFinishLineEachCarInItsOwn) {
    const FitMeasures fit;
    std::vector<int> checkpoints;
    for (int level : {1, 15, 30}) {
        const RaceParams p = RaceParams::forLevel(level, 3, fit);
        const auto made = RaceGenerator::generate(p, fit);
        ASSERT_TRUE(made) << made.error;
        EXPECT_EQ(made.layout, RaceGenerator::generate(p, fit).layout)
            << "the same parameters give the same race";
        // Built from the same parameters and fit as the generated race, so the layout can be
        // measured against the middle line it should follow.
        const RaceCourse course(p, fit);
        // Multiplying by this makes the player's lane positive and the opponent's negative
        // whichever side the player has, so one pair of checks serves both cases.
        const float side = p.playerLeft ? 1.0f : -1.0f;
        // Half the divider plus half a car: a path further out than this keeps the whole width of
        // the car off the divider. The check against the road's outer edge leaves half a car in
        // the same way.
        const float inLane = RaceParams::kDividerHalf + fit.vehicleWidth * 0.5f;
        const auto path = group(made.layout, "Path");
        ASSERT_EQ(path.size(), 1u);
        const auto& points = (*path[0])["children"];
        ASSERT_GE(points.size(), 3u);
        EXPECT_EQ(ground(points[0]), glm::vec2(0)) << "point 0 is the spawn";
        for (const auto& pt : points) {
            EXPECT_GT(side * across(course, ground(pt)), inLane) << "level " << level << pt;
            EXPECT_LT(course.middle().outside(ground(pt)), -fit.vehicleWidth * 0.5f);
        }
        // Each path point carries a coin except the spawn and the last one, so a path of 5 points
        // has 3 coins.
        EXPECT_EQ(group(made.layout, "Coins").size(), points.size() - 2);
        // The opponent's path keeps to the other lane, from beside the spawn
        // to past the finish line, at a speed that leaves the race to win.
        ASSERT_GE(made.opponentPath.size(), 2u);
        // Compares the z of the opponent's first point with -1 and leaves its x to the lane check
        // below.
        EXPECT_LT(glm::length(glm::vec2(made.opponentPath.front().z, 0) - glm::vec2(-1, 0)), 0.01f);
        for (const glm::vec3& o : made.opponentPath)
            EXPECT_LT(side * across(course, {o.x, o.z}), -inLane) << "level " << level;
        EXPECT_GT(made.opponentSpeed, 0.5f);
        // 12 / 3.6 is about 3.33, and the opponent must stay under it but above 0.5 so that it
        // does move.
        EXPECT_LT(made.opponentSpeed, 12.0f / 3.6f) << "slower than the player's car";
        // One finish line across the middle of the road, both lanes' paths past it.
        const auto finish = group(made.layout, "Finish");
        ASSERT_EQ(finish.size(), 1u);
        EXPECT_EQ((*finish[0])["modelData"]["modelNumber"], parkline::MechanismRecords::finishLine);
        const glm::vec2 line = ground(*finish[0]);
        EXPECT_NEAR(glm::length(line - course.middle().at(course.finishS()).at), 0, 0.6f);
        EXPECT_GE((*finish[0])["scale"][0].get<float>() * 12.0f, 2.0f * p.roadHalf(fit));
        const glm::vec2 dir = course.middle().at(course.finishS()).dir;
        // The dot product is the distance past the line along the road's direction. Both paths
        // must run more than 2 beyond it, so that neither car stops on or short of the line.
        EXPECT_GT(glm::dot(ground(points.back()) - line, dir), 2.0f);
        EXPECT_GT(
            glm::dot(glm::vec2(made.opponentPath.back().x, made.opponentPath.back().z) - line, dir),
            2.0f);
        // Nothing of the dressing stands on the road.
        for (const char* g : {"Furniture", "Blocks"})
            for (const auto* o : group(made.layout, g))
                EXPECT_GT(course.middle().outside(ground(*o)), 0) << g << (*o)["position"];
        checkpoints.push_back(made.checkpoints);
    }
    // The list has one count for each of levels 1, 15 and 30, in that order, and the counts must
    // rise strictly.
    EXPECT_LT(checkpoints.front(), checkpoints[1]) << "checkpoints rise";
    EXPECT_LT(checkpoints[1], checkpoints.back()) << "checkpoints rise";
}

TEST(RaceGenerator, BalancedSpeedGivesTheOpponentItsShareOfTheDrive) {
    struct Case {
        float speed;
        double driven, opponent;
    };
    const Case cases[] = {{3.0f, 40, 40}, {2.0f, 40, 70}, {2.5f, 90, 112.5}};
    for (const Case& c : cases) {
        const float speed = RaceGenerator::balancedSpeed(c.speed, c.driven, c.opponent);
        // The opponent's time at a speed: its metres over the speed, plus the pull-away.
        const double easing = 1.0 / 6.0;
        // The pull-away does not depend on the speed, so it is taken off before the time is turned
        // into metres and added again afterwards. In the first case (40 - 1/6) x 3 = 119.5 metres,
        // which at the balanced speed must take the wanted share of the 40 driven.
        const double metres = (c.opponent - easing) * c.speed;
        EXPECT_NEAR(metres / speed + easing, RaceGenerator::kShare * c.driven, 0.01)
            << c.speed << " " << c.driven << " " << c.opponent;
    }
}

TEST(LevelDifficulty, FlagsALevelMuchHarderThanTheNextThree) {
    struct Case {
        std::vector<double> scores;
        std::vector<size_t> flagged;
    };
    // A level is measured against the hardest of the next three: 5 against 4.5 passes because 1.25
    // x 4.5 = 5.625. Fewer than three followers are enough, as 3 against 2 shows, and a last level
    // with none is not flagged.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {}},   {{1, 5, 2, 2, 2, 6}, {1}},  // 5 > 1.25 x 2
        {{1, 5, 2, 2, 4.5}, {}},                             // 4.5 among the next three
        {{3, 2}, {0}},           {{4}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parkline::LevelDifficulty::tooHard(c.scores), c.flagged);
    // The score rises with the first value and falls as the third grows, with the second held at
    // 100.
    EXPECT_GT(parkline::LevelDifficulty::score(60, 100, 0.3),
              parkline::LevelDifficulty::score(30, 100, 0.3));
    EXPECT_GT(parkline::LevelDifficulty::score(30, 100, 0.2),
              parkline::LevelDifficulty::score(30, 100, 1.0));
}

TEST(ModeTableText, ReplacesOrAppendsALevelAndKeepsOneLinePerLevel) {
    auto table = nlohmann::ordered_json::parse(R"({"modes": [
        {"modeName": "Simple", "levels": [{"name": "Simple 1", "asset": "levels/a.json"}]},
        {"modeName": "Hard", "levels": []}]})");
    const nlohmann::ordered_json entry = {{"name", "x"}, {"asset", "levels/b.json"}};
    // Mode 0 has one level, so level 2 is appended and the next call replaces level 1. Level 4 is
    // then refused because it would leave a gap after level 2, and mode 7 because the table has
    // two modes.
    EXPECT_EQ(parkline::ModeTableText::setLevel(table, 0, 2, entry), "");
    EXPECT_EQ(parkline::ModeTableText::setLevel(table, 0, 1, entry), "");
    EXPECT_NE(parkline::ModeTableText::setLevel(table, 0, 4, entry).find("the next must be 3"),
              std::string::npos);
    EXPECT_NE(parkline::ModeTableText::setLevel(table, 7, 1, entry), "");
    // Both levels of mode 0 are now called "x", and the new name follows that pattern with the
    // number added. Mode 1 has no level to copy from, so its mode name is used with a space.
    EXPECT_EQ(parkline::ModeTableText::levelName(table, 0, 12), "x12");
    EXPECT_EQ(parkline::ModeTableText::levelName(table, 1, 3), "Hard 3");
    const std::string text = parkline::ModeTableText::format(table);
    // The text must read back as the same table. The next check then fixes the layout: six spaces,
    // the keys in their order, and a comma because another level follows.
    EXPECT_EQ(nlohmann::ordered_json::parse(text), table);
    EXPECT_NE(text.find("      {\"name\": \"x\", \"asset\": \"levels/b.json\"},\n"),
              std::string::npos)
        << text;
}

// Checkpoints give hits back: a few, far apart along the route, more in later
// levels and fewer in the hard mode; each one a point of the route, each
// but the first and last carrying a coin.
TEST(LevelGenerator, CheckpointsAreFewAndFarApartOnTheRoute) {
    for (int mode : {0, 1, 2, 4}) {
        int first = 0, last = 0;
        for (int level = 1; level <= 30; ++level) {
            LevelParams p = LevelParams::forLevel(mode, level, 1);
            p.pathLength = std::max(p.pathLength, p.minimumLength(fitFor(mode)) + 8);
            const auto made = LevelGenerator::generate(p, fitFor(mode));
            if (!made) continue;  // the proving tries other seeds
            const auto path = group(made.layout, "Path");
            ASSERT_EQ(path.size(), 1u);
            const auto& points = (*path[0])["children"];
            const std::string where =
                "mode " + std::to_string(mode) + " level " + std::to_string(level);
            ASSERT_GE(points.size(), 2u) << where;
            // The first point is the spawn and the last is the end of the path, so neither counts
            // as a checkpoint. Fewer may be placed than the parameters ask for, but not more.
            const int inner = static_cast<int>(points.size()) - 2;
            EXPECT_LE(inner, p.checkpoints) << where;
            EXPECT_EQ(group(made.layout, "Coins").size(), static_cast<size_t>(inner)) << where;
            // Metres along the route to each checkpoint, in order.
            float along = 0;
            size_t next = 0;
            std::vector<float> at;
            // Walks the route once, adding up its length, and notes the distance when the next
            // awaited point is met. A point off the route, or out of order, stops the count there
            // and fails the assertion after the loop.
            for (size_t i = 0; i < made.route.size() && next < points.size(); ++i) {
                const glm::vec2 r(made.route[i].x, made.route[i].z);
                if (i > 0)
                    along += glm::length(r - glm::vec2(made.route[i - 1].x, made.route[i - 1].z));
                if (glm::length(r - ground(points[next])) < 0.01f) {
                    at.push_back(along);
                    ++next;
                }
            }
            ASSERT_EQ(next, points.size()) << where << ": a checkpoint off the route";
            // Covers the gap from the spawn to the first checkpoint and those between checkpoints,
            // but not the last one to the end of the path. With 5 points, k runs over 1, 2 and 3.
            for (size_t k = 1; k + 1 < at.size(); ++k)
                EXPECT_GE(at[k] - at[k - 1], LevelParams::kCheckpointGap) << where;
            if (level == 1) first = p.checkpoints;
            last = p.checkpoints;
            if (mode == 1) {
                EXPECT_LT(p.checkpoints, LevelParams::forLevel(0, level, 1).checkpoints) << where;
            }
            EXPECT_LE(p.checkpoints, 6) << where;
        }
        EXPECT_GT(last, first) << "mode " << mode << " gives more checkpoints later";
    }
}

// The pieces of wall and barrier of a level stand end to end: no two of them
// cross, at a bend, a block or where the lane passes itself.
TEST(LevelGenerator, NoTwoWallPiecesCross) {
    // A wall piece seen from above: the two ends of its long side on the ground plane, and its
    // height for telling the storeys apart.
    struct Piece {
        glm::vec2 a, b;
        float y;
    };
    // `half` is half the model's length before scaling. The x scale stretches it, and a piece
    // tilted along its length covers less ground, by the cosine of the tilt.
    auto pieceOf = [](const nlohmann::json& o, float half) {
        const glm::vec2 c = ground(o);
        float yaw = 0, pitch = 0;
        if (o.contains("euler")) {
            yaw = glm::radians(o["euler"][1].get<float>());
            pitch = glm::radians(o["euler"][2].get<float>());
        }
        const float sx = o.contains("scale") ? o["scale"][0].get<float>() : 1.0f;
        // Local x (the long side) on the ground.
        const glm::vec2 x =
            glm::vec2(std::cos(yaw), -std::sin(yaw)) * (half * sx * std::cos(pitch));
        return Piece{c - x, c + x, o["position"][1].get<float>()};
    };
    // Pieces meeting at a corner may overlap at their ends (they are half a
    // metre deep); crossing means each runs on past the other.
    constexpr float kPast = 0.3f;
    // Solves s.a + u r = t.a + v q for the crossing point, then turns u and v into distances from
    // the ends. Two pieces 4 long crossing at their middles are 2 from each end and count; at u =
    // 0.05 the point is 0.2 from an end and passes as a corner.
    auto cross = [](const Piece& s, const Piece& t) {
        const glm::vec2 r = s.b - s.a, q = t.b - t.a, w = t.a - s.a;
        const float d = r.x * q.y - r.y * q.x;
        // Parallel pieces have no single crossing point and the division below would fail, so they
        // count as not crossing, even when they lie along one another.
        if (std::abs(d) < 1e-6f) return false;  // parallel
        const float u = (w.x * q.y - w.y * q.x) / d, v = (w.x * r.y - w.y * r.x) / d;
        const float ls = glm::length(r), lt = glm::length(q);
        return u * ls > kPast && (1 - u) * ls > kPast && v * lt > kPast && (1 - v) * lt > kPast;
    };
    int levels = 0;
    for (int mode : {0, 1, 2, 4})
        for (int level = 1; level <= 30; ++level)
            for (uint64_t seed : {1u, 2u}) {
                LevelParams p = LevelParams::forLevel(mode, level, seed);
                p.pathLength = std::max(p.pathLength, p.minimumLength(fitFor(mode)) + 8);
                const auto made = LevelGenerator::generate(p, fitFor(mode));
                if (!made) continue;
                ++levels;
                std::vector<Piece> pieces;
                for (const char* g : {"Walls", "Blocks"})
                    for (const auto* o : group(made.layout, g)) {
                        // Blocks may hold other models as well, so pieces are picked by model
                        // number. The half lengths differ: 1 for a barrier and 2 for a wall.
                        const int32_t n = (*o)["modelData"]["modelNumber"].get<int32_t>();
                        if (n == parkline::TemplateRoles::kBarrier)
                            pieces.push_back(pieceOf(*o, 1.0f));
                        else if (n == parkline::SceneryNumbers::kWall)
                            pieces.push_back(pieceOf(*o, 2.0f));
                    }
                // Each pair is tested once. Pieces whose heights differ by 1 or more are left out,
                // since a wall on a deck may pass over one on the ground.
                for (size_t i = 0; i < pieces.size(); ++i)
                    for (size_t j = i + 1; j < pieces.size(); ++j)
                        if (std::abs(pieces[i].y - pieces[j].y) < 1.0f) {
                            ASSERT_FALSE(cross(pieces[i], pieces[j]))
                                << "mode " << mode << " level " << level << " seed " << seed
                                << ": pieces from (" << pieces[i].a.x << ", " << pieces[i].a.y
                                << ") to (" << pieces[i].b.x << ", " << pieces[i].b.y
                                << ") and from (" << pieces[j].a.x << ", " << pieces[j].a.y
                                << ") to (" << pieces[j].b.x << ", " << pieces[j].b.y << ")";
                        }
            }
    // The loops try 4 x 30 x 2 = 240 levels and skip those the generator refuses. More than 200
    // must be made, or the test could pass having looked at very little.
    EXPECT_GT(levels, 200);
}

}  // namespace
