#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <random>
#include <vector>

#include "levelgen/BarrierLine.h"
#include "levelgen/Checkpoints.h"
#include "levelgen/ElevatorStop.h"
#include "levelgen/LaneBlock.h"
#include "levelgen/LaneMachinery.h"
#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/PlaceDresser.h"
#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace {

using Prop = LayoutBuilder::Prop;
using N = SceneryNumbers;
using R = TemplateRoles;

constexpr float kBarrierDepth = BarrierLine::kDepth;
constexpr float kConeHalf = 0.23f;
constexpr float kWallRoom = 1.5f;  // metres between the lane's walls where it passes itself
constexpr int kAttempts = 80;
constexpr float kFlyInReach = 34.0f;  // metres along the lane to the camera's start
constexpr float kGateRoom = 0.55f;    // least metres each side of the car in a gate
constexpr float kGateApart = 15.0f;   // metres of lane between gates

// Straight lengths for `count` straights sharing `total` metres, none under
// the least, in random shares.
std::vector<float> shareStraights(int count, float total, std::mt19937_64& rng) {
    std::uniform_real_distribution<float> share(0.6f, 1.4f);
    std::vector<float> w(static_cast<size_t>(count));
    float sum = 0;
    for (float& v : w)
        sum += v = share(rng);
    const float spare =
        std::max(0.0f, total - static_cast<float>(count) * LevelParams::kLeastStraight);
    for (float& v : w)
        v = LevelParams::kLeastStraight + spare * v / sum;
    return w;
}

// Rows of bays with parked cars beside them, ahead of the lane's mouth: bay i
// stands in row i, a slot across from the one before, so the car drives
// through one bay and swerves into the next.
struct Area {
    glm::vec2 origin{0}, f{0, 1}, lat{1, 0};
    float pitch = 3.5f;
    std::vector<float> slotX;     // lateral offsets of every row's slots
    std::vector<size_t> targets;  // slot of bay i, in row i
    std::vector<float> rows;      // mouth to row i's middle line
    float depth = 20;             // mouth to the far wall
    float xMin = -10, xMax = 10;
    float floor = 0;  // the parking deck's height: up the elevator, or the ground

    glm::vec2 at(float x, float d) const { return origin + lat * x + f * d; }
    glm::vec2 bay(size_t i) const { return at(slotX[targets[i]], rows[i]); }
    bool inside(glm::vec2 p, float grow) const {
        const glm::vec2 q = p - origin;
        const float x = glm::dot(q, lat), d = glm::dot(q, f);
        return x > xMin - grow && x < xMax + grow && d > -grow && d < depth + grow;
    }
};

struct Plan {
    LaneRoute route{{0, 0}, {0, 1}, 1};
    LaneMachinery machinery;
    std::vector<float> straights;
    std::vector<float> straightEnds;  // metres along the route
    std::vector<int> sides;
    size_t slalomStraight = 0;
    size_t blockStraight = 0;
    std::vector<float> blockS0;  // where each lane block starts
    float spawnS = 0;
    Area area;
};

class Builder {
public:
    Builder(const LevelParams& p, const FitMeasures& fit)
        : p_(p),
          fit_(fit),
          rng_(p.seed),
          out_("Generated " + std::to_string(p.level)),
          blocks_(LaneBlock::forLevel(p, fit)) {
        half_ = p.laneWidth(fit) * 0.5f;
        corner_ = p.cornerRadius(fit);
        approach_ = fit.truck ? 6.0f : 4.0f;
    }

    GeneratedLevel run() {
        GeneratedLevel level;
        if (level.error = p_.refusal(fit_); !level.error.empty()) return level;
        bool found = false;
        for (int attempt = 0; attempt < kAttempts && !found; ++attempt)
            found = plan();
        if (!found) {
            level.error = "turns " + std::to_string(p_.turns) + ", path length " +
                          std::to_string(static_cast<int>(p_.pathLength)) +
                          ": every lane tried crosses itself or its parking area";
            return level;
        }
        place();
        level.layout = out_.root();
        level.spawn = {0, 0.2f, 0};
        level.spawnYaw = 0;
        level.traffic = traffic_;
        for (const glm::vec2& p : points_)
            level.route.push_back({p.x, floorAt(p), p.y});
        return level;
    }

private:
    float slalomRun() const {
        return p_.slalomCones > 0 ? static_cast<float>(p_.slalomCones + 1) * p_.slalomSpacing(fit_)
                                  : 0.0f;
    }
    float slalomHalf() const { return half_ * 2.0f; }

    bool plan() {
        Plan plan;
        const float quarter = 0.5f * glm::pi<float>() * corner_;
        const float behind = fit_.vehicleLength * 0.5f + 1.5f;
        float blocks = 0;
        for (const auto& b : blocks_)
            blocks += b->span();
        const float straightTotal =
            std::max(0.0f, p_.pathLength - static_cast<float>(p_.turns) * quarter - slalomRun() -
                               blocks - p_.mechanisms.length(fit_));
        plan.straights = shareStraights(p_.turns + 1, straightTotal, rng_);
        std::uniform_int_distribution<int> coin(0, 1);
        for (int i = 0; i < p_.turns; ++i)
            plan.sides.push_back(coin(rng_) ? 1 : -1);
        plan.slalomStraight =
            std::uniform_int_distribution<size_t>(0, plan.straights.size() - 1)(rng_);
        plan.blockStraight =
            std::uniform_int_distribution<size_t>(0, plan.straights.size() - 1)(rng_);
        plan.machinery = LaneMachinery(p_.mechanisms, fit_);
        plan.machinery.choose(plan.straights.size(), plan.slalomStraight, p_.slalomCones > 0, rng_);
        plan.route = LaneRoute({0, -behind}, {0, 1}, half_);
        plan.spawnS = behind;
        for (size_t i = 0; i < plan.straights.size(); ++i) {
            float length = plan.straights[i] + (i == 0 ? behind : 0.0f);
            if (i == plan.slalomStraight && p_.slalomCones > 0) {
                // Widen, weave, narrow: the slalom takes a lane twice as wide.
                const float ramp = 3.0f;
                plan.route.straight(ramp, slalomHalf());
                plan.route.straight(slalomRun());
                plan.route.straight(ramp, half_);
                length = std::max(1.0f, length - 2 * ramp);
            }
            length =
                std::max(1.0f, length - plan.machinery.lay(plan.route, i, i == 0 ? behind : 0.0f));
            plan.route.straight(length);
            plan.straightEnds.push_back(plan.route.length());
            if (i == plan.blockStraight) laneBlocks(plan);
            // The elevator takes the lane's last metres.
            if (i + 1 == plan.straights.size()) plan.route.straight(p_.mechanisms.liftRun(fit_));
            if (i < plan.sides.size()) plan.route.turn(corner_, plan.sides[i]);
        }
        if (plan.route.crossesItself(2.0f * corner_ + 4.0f * half_ + 6.0f, kWallRoom)) return false;
        planArea(plan);
        const float mouthS = plan.route.length() - half_ - 2.0f;
        for (const auto& s : plan.route.samples())
            if (s.s < mouthS && plan.area.inside(s.at, s.half + kWallRoom)) return false;
        if (!plan.machinery.reachRoads(
                plan.route, [&](glm::vec2 p, float r) { return !plan.area.inside(p, r + 2.0f); }))
            return false;
        plan_ = std::move(plan);
        return true;
    }

    // The lane's blocks one after the other, each widening the lane as it asks.
    void laneBlocks(Plan& plan) {
        for (const auto& b : blocks_) {
            const float wide = b->widening();
            plan.route.straight(LaneBlock::kBefore);
            if (wide > 0) plan.route.straight(LaneBlock::kTaper, half_ + wide);
            plan.blockS0.push_back(plan.route.length());
            plan.route.straight(b->run());
            if (wide > 0) plan.route.straight(LaneBlock::kTaper, half_);
            plan.route.straight(LaneBlock::kAfter);
        }
    }
    bool inOwnWalls(float s) const {
        for (size_t k = 0; k < blocks_.size(); ++k)
            if (blocks_[k]->ownWalls() && s > plan_.blockS0[k] - 0.3f &&
                s < plan_.blockS0[k] + blocks_[k]->run() + 0.3f)
                return true;
        return false;
    }

    void planArea(Plan& plan) {
        Area& a = plan.area;
        const auto& end = plan.route.end();
        a.origin = end.at;
        a.f = end.dir;
        a.lat = LaneRoute::left(end.dir) *
                (std::uniform_int_distribution<int>(0, 1)(rng_) ? 1.0f : -1.0f);
        a.pitch = fit_.vehicleWidth * 0.5f + p_.bayGap + fit_.parkedWidth * 0.5f;
        for (int j = -1; j <= 3; ++j)
            a.slotX.push_back(static_cast<float>(j) * a.pitch);
        exitRun_ = fit_.bayLength * 0.5f + fit_.vehicleLength * 0.5f + 1.0f;
        approachRun_ = fit_.bayLength * 0.5f + approach_ + 2.0f;
        // Room between rows to swerve a slot across and straighten up.
        const float swerve = std::max(12.0f, 2.0f * fit_.turnRadius + fit_.vehicleLength);
        const float between = exitRun_ + swerve + approachRun_;
        for (int i = 0; i < p_.bays; ++i) {
            a.targets.push_back(i % 2 ? 2 : 1);
            a.rows.push_back(approachRun_ + 3.0f + between * static_cast<float>(i));
        }
        a.depth = a.rows.back() + exitRun_ + fit_.vehicleLength * 0.5f + 2.0f;
        a.floor = p_.mechanisms.liftRise;
        a.xMin = std::min(-half_ - 1.0f, a.slotX.front() - a.pitch * 0.5f - 1.0f);
        a.xMax = std::max(half_ + 1.0f, a.slotX.back() + a.pitch * 0.5f + 1.0f);
    }

    // ------------------------------------------------------------ placing

    void place() {
        placeCamera();
        placePath();
        placeBays();
        placeWalls();
        placeCones();
        placeParked();
        placeMachinery();
        PlaceDresser dresser(out_, plan_.route, rng_);
        dresser.keepOff(
            [this](glm::vec2 p, float r) { return plan_.machinery.taken(plan_.route, p, r); });
        const Area& a = plan_.area;
        dresser.setArea(a.origin, a.f, a.lat, {a.xMin, a.xMax}, a.depth);
        std::vector<PlaceDresser::Slot> slots;
        for (float row : a.rows)
            for (float x : a.slotX)
                slots.push_back({a.at(x, row), a.f, a.pitch});
        dresser.setFloor(a.floor);
        dresser.dress(p_.setting, slots, fit_.bayLength);
    }

    void placeCamera() {
        // The fly-in starts over the lane a short way ahead, as long as in a
        // small level however long the lane.
        const LaneRoute& r = plan_.route;
        const glm::vec2 over = r.at(std::min(r.length(), kFlyInReach)).at;
        out_.add("CameraAnchor", {R::kCameraAnchor, "Camera Anchor", over, {0, 1}, 18.0f});
    }

    // A point of the route, facing the way the car passes it; `respawn`: on
    // the lane's middle, square to it, fit to be a checkpoint.
    void addPoint(glm::vec2 p, glm::vec2 facing, bool respawn = false) {
        if (points_.empty() || glm::length(points_.back() - p) > 0.5f) {
            points_.push_back(p);
            facings_.push_back(facing);
            respawns_.push_back(respawn);
        }
    }
    void addPoint(const LaneRoute::Sample& on, bool respawn = false) {
        addPoint(on.at, on.dir, respawn);
    }

    void placePath() {
        const LaneRoute& r = plan_.route;
        addPoint({0, 0}, {0, 1});
        // Straight ends, turn middles and the slalom's weave.
        float s = plan_.spawnS;
        for (size_t i = 0; i < plan_.straights.size(); ++i) {
            if (i == plan_.slalomStraight && p_.slalomCones > 0) {
                s += 3.0f;
                addPoint(r.at(s));
                weave(s);
            }
            s = plan_.straightEnds[i];  // machinery included
            addPoint(r.at(s), true);
            if (i == plan_.blockStraight && !blocks_.empty()) {
                const auto& last = blocks_.back();
                s = plan_.blockS0.back() + last->span() - LaneBlock::kBefore -
                    (last->widening() > 0 ? LaneBlock::kTaper : 0.0f);
                addPoint(r.at(s), true);
            }
            if (i < plan_.sides.size()) {
                const float quarter = 0.5f * glm::pi<float>() * corner_;
                // Points a little outside the arc: chords would cut the inner wall.
                for (float k : {0.25f, 0.5f, 0.75f}) {
                    const auto& on = r.at(s + quarter * k);
                    addPoint(on.at - LaneRoute::left(on.dir) * static_cast<float>(plan_.sides[i]) *
                                         0.15f,
                             on.dir);
                }
                s += quarter;
                addPoint(r.at(s), true);
            }
        }
        addPoint(r.end(), true);
        parkingRoute();
        // The route steers the autopilot; only a few of its points are checkpoints.
        const std::vector<size_t> kept =
            Checkpoints::pick(points_, respawns_, p_.checkpoints, LevelParams::kCheckpointGap);
        nlohmann::json& path = out_.addParent("Path", {R::kPathContainer, "Path", {0, 0}, {0, 1}});
        for (size_t k = 0; k < kept.size(); ++k) {
            const glm::vec2 at = points_[kept[k]];
            LayoutBuilder::addChild(path, "Point " + std::to_string(k), at, facings_[kept[k]],
                                    floorAt(at));
        }
        // A coin on every checkpoint between the start and the end.
        for (size_t k = 1; k + 1 < kept.size(); ++k) {
            const glm::vec2 at = points_[kept[k]];
            out_.add("Coins", {R::kCheckpointCoin, "Checkpoint Coin", at, {0, 1}, floorAt(at)});
        }
    }

    void weave(float from) {
        const LaneRoute& r = plan_.route;
        const float spacing = p_.slalomSpacing(fit_);
        for (int k = 0; k < p_.slalomCones; ++k) {
            const auto& c = r.at(from + spacing * static_cast<float>(k + 1));
            const float side = k % 2 ? 1.0f : -1.0f;
            const glm::vec2 left = LaneRoute::left(c.dir);
            const float cone = half_ * 0.1f;
            cones_.push_back(c.at + left * side * cone);
            // Through the middle of the room on the cone's other side.
            addPoint(c.at - left * side * ((slalomHalf() - cone - kConeHalf) * 0.5f), c.dir);
        }
    }

    void parkingRoute() {
        const Area& a = plan_.area;
        for (size_t i = 0; i < a.targets.size(); ++i) {
            const float x = a.slotX[a.targets[i]];
            addPoint(a.at(x, a.rows[i] - approachRun_), a.f, true);
            addPoint(a.bay(i), a.f);
            addPoint(a.at(x, a.rows[i] + exitRun_), a.f);
        }
    }

    void placeBays() {
        const Area& a = plan_.area;
        // The lane's bays come first along the way.
        placeBlocks(true);
        const int32_t number = fit_.truck ? R::kTruckParkingBay : R::kParkingBay;
        for (size_t i = 0; i < a.targets.size(); ++i)
            out_.add("ParkingBays", {number, fit_.truck ? "Truck Parking Bay" : "Parking Bay",
                                     a.bay(i), a.f, a.floor});
    }

    void barrierLine(const std::vector<glm::vec2>& line, float y = 0) { walls_.add(line, y); }

    void placeBlocks(bool bays) {
        for (size_t k = 0; k < blocks_.size(); ++k)
            if (blocks_[k]->holdsBay() == bays)
                blocks_[k]->place(out_, plan_.route, plan_.blockS0[k], rng_);
    }

    void placeWalls() {
        placeBlocks(false);  // ramps wall their own stretch
        const LaneRoute& r = plan_.route;
        for (float side : {1.0f, -1.0f}) {
            std::vector<glm::vec2> line;
            for (const auto& s : r.samples()) {
                // Open where a road crosses, broken where a block walls the lane itself.
                if (inOwnWalls(s.s) || plan_.machinery.opens(s.s)) {
                    if (line.size() > 1) barrierLine(line);
                    line.clear();
                    continue;
                }
                line.push_back(s.at +
                               LaneRoute::left(s.dir) * side * (s.half + kBarrierDepth * 0.5f));
            }
            if (line.size() > 1) barrierLine(line);
        }
        const auto& start = r.samples().front();
        const glm::vec2 l = LaneRoute::left(start.dir) * (start.half + kBarrierDepth);
        const glm::vec2 back = start.at - start.dir * (kBarrierDepth * 0.5f);
        barrierLine({back - l, back + l});
        // The parking area's walls, open where the lane comes in.
        const Area& a = plan_.area;
        const float m = kBarrierDepth * 0.5f;
        barrierLine(
            {a.at(half_ + kBarrierDepth, -m), a.at(a.xMax + m, -m), a.at(a.xMax + m, a.depth + m),
             a.at(a.xMin - m, a.depth + m), a.at(a.xMin - m, -m), a.at(-half_ - kBarrierDepth, -m)},
            a.floor);
    }

    void placeCones() {
        // Gates narrow the lane to a gap the car fits with a little room.
        const LaneRoute& r = plan_.route;
        const float gap =
            fit_.vehicleWidth + 2.0f * std::max(kGateRoom, 0.3f * (half_ * 2 - fit_.vehicleWidth));
        std::vector<float> placed;
        std::uniform_real_distribution<float> where(plan_.spawnS + 6.0f, r.length() - 6.0f);
        for (int g = 0, tries = 0; g < p_.gates && tries < 200; ++tries) {
            const auto& c = r.at(where(rng_));
            if (c.half > half_ + 0.01f || gap >= 2 * c.half - 0.2f) continue;
            if (nearTurn(c.s) || inOwnWalls(c.s) || plan_.machinery.inRun(c.s, 6.0f, r.length()))
                continue;
            if (std::any_of(placed.begin(), placed.end(),
                            [&](float o) { return std::abs(o - c.s) < kGateApart; }))
                continue;
            placed.push_back(c.s);
            const glm::vec2 left = LaneRoute::left(c.dir);
            for (float side : {1.0f, -1.0f})
                cones_.push_back(c.at + left * side * (gap * 0.5f + kConeHalf));
            ++g;
        }
        for (const glm::vec2& c : cones_)
            out_.add("Cones", {N::kCone, "Cone", c, {0, 1}});
    }

    // Whether `s` lies within two car lengths and more of a turn or a slalom.
    bool nearTurn(float s) const {
        const LaneRoute& r = plan_.route;
        const float reach = 2.0f * fit_.vehicleLength + 6.0f;
        for (float d = -reach; d <= reach; d += 1.0f) {
            const auto &a = r.at(s), &b = r.at(s + d);
            if (glm::dot(a.dir, b.dir) < 0.999f || std::abs(a.half - b.half) > 0.01f) return true;
        }
        return false;
    }

    void placeMachinery() {
        const MechanismParams& m = p_.mechanisms;
        plan_.machinery.place(out_, plan_.route, rng_, traffic_);
        if (m.liftRise <= 0) return;
        const Area& a = plan_.area;
        const ElevatorStop lift(a.origin, a.f, 2 * half_, p_, fit_);
        lift.placeLift(out_);
        const float from = -ElevatorStop::kLip, to = a.depth + 1.0f;
        lift.placeDeck(out_, a.at((a.xMin + a.xMax) * 0.5f, (from + to) * 0.5f),
                       {a.xMax - a.xMin + 2.0f, to - from});
    }

    // The parking deck's height over the area, the ground elsewhere.
    float floorAt(glm::vec2 p) const {
        return plan_.area.inside(p, 0.5f) ? plan_.area.floor : 0.0f;
    }

    void placeParked() {
        const Area& a = plan_.area;
        std::uniform_int_distribution<int> colour(0, 5);
        for (size_t row = 0; row < a.rows.size(); ++row)
            for (size_t j = 0; j < a.slotX.size(); ++j) {
                // Beside the bay, and a car or two further along the row.
                const auto off = static_cast<int>(j) - static_cast<int>(a.targets[row]);
                if (off == 0 || std::abs(off) > 2 || (std::abs(off) == 2 && colour(rng_) == 0))
                    continue;
                const glm::vec2 at = a.at(a.slotX[j], a.rows[row]);
                if (fit_.truck) {
                    // Containers stand in for parked trucks; their long side is local x.
                    out_.add("Parked",
                             {N::kContainerColours[colour(rng_)], "Container", at, a.lat, a.floor});
                } else {
                    const glm::vec2 facing = a.f * (colour(rng_) % 2 ? 1.0f : -1.0f);
                    out_.add("Parked", {N::kParkedCar, "Parked Car", at, facing, a.floor});
                }
            }
    }

    const LevelParams& p_;
    const FitMeasures& fit_;
    std::mt19937_64 rng_;
    LayoutBuilder out_;
    float half_ = 1, corner_ = 6, approach_ = 4;
    float exitRun_ = 6, approachRun_ = 8;
    Plan plan_;
    std::vector<glm::vec2> points_, facings_;
    std::vector<bool> respawns_;
    std::vector<glm::vec2> cones_;
    std::vector<TrafficSettings> traffic_;
    BarrierLine walls_{out_};
    std::vector<std::unique_ptr<LaneBlock>> blocks_;
};

}  // namespace

GeneratedLevel LevelGenerator::generate(const LevelParams& params, const FitMeasures& fit) {
    return Builder(params, fit).run();
}

}  // namespace parkline
