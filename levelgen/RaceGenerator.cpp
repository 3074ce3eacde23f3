/*
 * Turns checked race parameters into a layout, a checkpoint path and an opponent with a matching
 * pace. A single-use builder lays out the course, then adds camera, path, walls, finish, paint and
 * scenery, all measured along the course's middle line. The estimate of the player's time comes
 * after these and sets the opponent's speed. After a real run, balancedSpeed() corrects that speed
 * from the measured times.
 */
#include "levelgen/RaceGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "levelgen/BarrierLine.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/PlaceDresser.h"
#include "levelgen/RaceCourse.h"
#include "world/MechanismRecords.h"
#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

namespace {

using Prop = LayoutBuilder::Prop;
using N = SceneryNumbers;
using R = TemplateRoles;

constexpr float kFlyInReach = 34.0f;   // metres along the course to the camera's start
constexpr float kTurnPointArc = 6.0f;  // most metres of turn between checkpoints
constexpr float kOpponentBehind = 1.0f;
constexpr float kOpponentStep = 3.0f;   // metres between the opponent path's points
constexpr float kArrowEvery = 36.0f;    // metres between lane arrows on a straight
constexpr float kFinishWidth = 12.0f;   // the finish line template's width
constexpr float kEasing = 1.0f / 6.0f;  // seconds the opponent loses leaving the grid
// The autopilot's pace: top speed on a straight, slower round a turn the
// tighter it is, slower still where the lane leaves little room.
constexpr float kStraightPace = 3.1f;  // metres per second
constexpr float kPullAway = 2.0f;      // seconds lost getting going
constexpr float kTightRoom = 0.75f;    // metres each side under which it slows

// Good for one run() only: the points, the last arrow and the layout pile up in its fields and are
// not reset. It keeps references to the parameters and measures, which must outlive it.
class Builder {
public:
    // The altered seed gives the dressing a different random sequence from the one layOut() draws
    // the turns with.
    Builder(const RaceParams& p, const FitMeasures& fit)
        : p_(p),
          fit_(fit),
          course_(p, fit),
          rng_(p.seed ^ 0x5eedu),
          out_("Race " + std::to_string(p.level)) {}

    GeneratedRace run() {
        GeneratedRace race;
        // A refused race carries its message in `error` and nothing else; no layout is built.
        if (race.error = p_.refusal(fit_); !race.error.empty()) return race;
        placeCamera();
        placePath();
        placeWalls();
        placeFinish();
        paintGrid();
        paintArrows();
        PlaceDresser(out_, course_.middle(), rng_).dressScenery(p_.setting);
        race.layout = out_.root();
        race.spawn = {0, 0.2f, 0};
        // The first point is the spawn and the last lies in the run-out, and neither gets a coin:
        // 12 points make 10 checkpoints.
        race.checkpoints = static_cast<int>(points_.size()) - 2;
        // Must be set before opponent(), which reads it to work out the speed.
        race.expectedSeconds = expectedSeconds();
        opponent(race);
        return race;
    }

private:
    // Both ends of a turn count as part of it; null means `s` is on a straight.
    const RaceCourse::Turn* turnAt(float s) const {
        for (const auto& t : course_.turns())
            if (s >= t.from && s <= t.to) return &t;
        return nullptr;
    }

    void placeCamera() {
        const auto& over = course_.middle().at(course_.spawnS() + kFlyInReach);
        out_.add("CameraAnchor", {R::kCameraAnchor, "Camera Anchor", over.at, {0, 1}, 18.0f});
    }

    // Adds a point in the player's lane, pushed `outward` metres away from the centre of a turn to
    // `side`. A point within 0.5 m of the one before is dropped, so pieces that meet don't double
    // up. `points_` and `facings_` grow together and share their indices.
    void addPoint(float s, float outward = 0, int side = 0) {
        const auto& a = course_.middle().at(s);
        const glm::vec2 p =
            course_.lane(s, true) - LaneRoute::left(a.dir) * (static_cast<float>(side) * outward);
        if (points_.empty() || glm::length(points_.back() - p) > 0.5f) {
            points_.push_back(p);
            facings_.push_back(a.dir);
        }
    }

    // Checkpoints evenly along a straight from `from` to `to`, `to` included.
    void straightPoints(float from, float to) {
        // Rounding up keeps the spacing at or below the gap: 50 m with a gap of 30 gives two
        // points, at 25 and 50 m. `from` itself is left out because the caller has already placed
        // it.
        const int n = std::max(1, static_cast<int>(std::ceil((to - from) / p_.checkpointGap)));
        for (int k = 1; k <= n; ++k)
            addPoint(from + (to - from) * static_cast<float>(k) / static_cast<float>(n));
    }

    void placePath() {
        addPoint(course_.spawnS());
        float s = course_.spawnS();
        for (const auto& t : course_.turns()) {
            straightPoints(s, t.from);
            // A little outside the arc: chords would cut the inner wall.
            const int n = std::max(2, static_cast<int>(std::ceil((t.to - t.from) / kTurnPointArc)));
            for (int k = 1; k < n; ++k)
                addPoint(t.from + (t.to - t.from) * static_cast<float>(k) / static_cast<float>(n),
                         0.15f, t.side);
            addPoint(t.to);
            s = t.to;
        }
        straightPoints(s, course_.finishS());
        // Past the finish line, so the path leads the car across it instead of ending on it.
        addPoint(course_.finishS() + RaceParams::kRunOut * 0.6f);
        nlohmann::json& path = out_.addParent("Path", {R::kPathContainer, "Path", {0, 0}, {0, 1}});
        for (size_t i = 0; i < points_.size(); ++i)
            LayoutBuilder::addChild(path, "Point " + std::to_string(i), points_[i], facings_[i]);
        for (size_t i = 1; i + 1 < points_.size(); ++i)
            out_.add("Coins", {R::kCheckpointCoin, "Checkpoint Coin", points_[i], {0, 1}});
    }

    void placeWalls() {
        const LaneRoute& m = course_.middle();
        const float d = BarrierLine::kDepth;
        for (float side : {1.0f, -1.0f}) {
            std::vector<glm::vec2> line;
            // The barriers' middle runs half their depth outside the road, which leaves their
            // inner faces on its edge.
            for (const auto& s : m.samples())
                line.push_back(s.at + LaneRoute::left(s.dir) * side * (s.half + d * 0.5f));
            walls_.add(line);
        }
        std::vector<glm::vec2> divider;
        for (const auto& s : m.samples())
            divider.push_back(s.at);
        BarrierLine(out_, "Divider").add(divider);
        for (const auto* end : {&m.samples().front(), &m.samples().back()}) {
            // `dir` points into the road at its start and out of it at its end, so the sign flips
            // to put both end walls outside. They reach `d` past the road on each side to close
            // the corners with the side walls.
            const float out = end == &m.samples().front() ? -1.0f : 1.0f;
            const glm::vec2 l = LaneRoute::left(end->dir) * (end->half + d);
            const glm::vec2 at = end->at + end->dir * (out * d * 0.5f);
            walls_.add({at - l, at + l});
        }
    }

    void placeFinish() {
        const auto& a = course_.middle().at(course_.finishS());
        // Half a metre wider than the road on each side, leaving no gap to slip past the line.
        const float width = 2.0f * p_.roadHalf(fit_) + 1.0f;
        out_.add("Finish", {MechanismRecords::finishLine, "Finish Line", a.at, a.dir, 0,
                            glm::vec3(width / kFinishWidth, 1, 1)});
    }

    void paint(glm::vec2 at, glm::vec2 forward, glm::vec2 size) {
        out_.add("Markings", {N::kPaint, "Paint", at, forward, 0.01f, {size.x, 1, size.y}});
    }

    // A box round each car's slot and the start line just ahead of both.
    void paintGrid() {
        const auto& a = course_.middle().at(course_.spawnS());
        const glm::vec2 left = LaneRoute::left(a.dir);
        const float side = fit_.vehicleWidth * 0.5f + 0.35f, len = fit_.vehicleLength + 0.8f;
        for (bool player : {true, false}) {
            const glm::vec2 c = course_.lane(course_.spawnS(), player);
            for (float x : {-side, side})
                paint(c + left * x, a.dir, {0.12f, len});
            paint(c + a.dir * (len * 0.5f), a.dir, {2.0f * side, 0.12f});
            // The start line lies 1.2 m ahead of the box's front line and stops 0.1 m short of
            // each edge of the lane.
            paint(c + a.dir * (len * 0.5f + 1.2f), a.dir, {p_.laneWidth(fit_) - 0.2f, 0.4f});
        }
    }

    void paintArrows() {
        const LaneRoute& m = course_.middle();
        for (float s = course_.spawnS() + 14.0f; s < course_.finishS() - 6.0f; s += 6.0f) {
            // Looking one step ahead and back keeps arrows off the ends of straights as well as
            // out of turns. `lastArrow_` carries on through turns, so the spacing is counted
            // across them.
            if (turnAt(s) || turnAt(s + 6.0f) || turnAt(s - 6.0f)) continue;
            if (s - lastArrow_ < kArrowEvery) continue;
            lastArrow_ = s;
            for (bool player : {true, false})
                out_.add("Markings", {N::kRoadArrow, "Road Arrow", course_.lane(s, player),
                                      m.at(s).dir, 0.01f});
        }
    }

    // Seconds the autopilot takes from the grid to the finish line.
    double expectedSeconds() const {
        const float room = (p_.laneWidth(fit_) - fit_.vehicleWidth) * 0.5f;
        const float tight = room < kTightRoom ? 0.7f : 1.0f;
        double seconds = kPullAway;
        // The race ends when the car's front reaches the line, half a vehicle before its middle
        // does.
        const float end = course_.finishS() - fit_.vehicleLength * 0.5f;
        for (float s = course_.spawnS(); s < end; s += LaneRoute::kStep) {
            float pace = kStraightPace * tight, metres = LaneRoute::kStep;
            if (const auto* t = turnAt(s)) {
                const float r = course_.laneRadius(*t, true);
                // Steps are measured on the middle line; round a turn the lane covers more or less
                // ground in proportion to its radius.
                metres *= r / t->radius;
                // Half pace at the car's turning circle, nearer full pace the wider the turn: a
                // turning radius of 5 m in a 10 m lane gives 0.75 of it.
                pace *= 1.0f - 0.5f * std::min(1.0f, fit_.turnRadius / r);
            }
            seconds += metres / pace;
        }
        return seconds;
    }

    void opponent(GeneratedRace& race) const {
        const float from = course_.spawnS() - kOpponentBehind;
        const float to = course_.finishS() + RaceParams::kRunOut - 3.0f;
        // The step is clamped to `to` and the loop leaves only after handling it, so the path runs
        // right to its end, 3 m before the end wall.
        for (float s = from;; s = std::min(to, s + kOpponentStep)) {
            const glm::vec2 p = course_.lane(s, false);
            const glm::vec3 point{p.x, 0, p.y};
            if (race.opponentPath.empty() || glm::distance(race.opponentPath.back(), point) > 0.5f)
                race.opponentPath.push_back(point);
            if (s >= to) break;
        }
        // Its front reaches the line after this many metres of its lane.
        float metres = 0;
        const float end = course_.finishS() - fit_.vehicleLength * 0.5f;
        for (float s = from; s < end; s += LaneRoute::kStep)
            metres +=
                glm::length(course_.lane(s + LaneRoute::kStep, false) - course_.lane(s, false));
        // The easing is taken off the time because the opponent loses it at the start: 100 m
        // against an estimate of 40 s gives 100 / 49.83, about 2 m/s. The estimate starts at
        // `kPullAway`, so the divisor stays above zero.
        race.opponentSpeed =
            static_cast<float>(metres / (RaceGenerator::kShare * race.expectedSeconds - kEasing));
    }

    const RaceParams& p_;
    const FitMeasures& fit_;
    RaceCourse course_;
    std::mt19937_64 rng_;
    LayoutBuilder out_;
    // Declared after `out_`, which it is built from; members are initialised in order of
    // declaration.
    BarrierLine walls_{out_};
    std::vector<glm::vec2> points_, facings_;
    // Far enough back that the first arrow passes the spacing test.
    float lastArrow_ = -1e9f;
};

}  // namespace

GeneratedRace RaceGenerator::generate(const RaceParams& params, const FitMeasures& fit) {
    return Builder(params, fit).run();
}

float RaceGenerator::balancedSpeed(float speed, double driven, double opponent) {
    // The time without the easing, times the speed, recovers the metres the opponent drove. A time
    // shorter than the easing counts as no distance and gives speed 0.
    const double metres = std::max(0.0, opponent - kEasing) * speed;
    // The floor of 1 s keeps a very short drive from dividing by zero or by a negative time.
    return static_cast<float>(metres / std::max(1.0, kShare * driven - kEasing));
}

}  // namespace parkline
