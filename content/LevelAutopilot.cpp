/*
 * Drives a level's car by itself, from bay to bay, through the shared driving controls. The
 * constructor flattens the level to the ground plane: a steering route with a stop spliced in for
 * each bay it can use, and oriented boxes for the solid props. After that steer() makes one
 * decision per call: it reads the car's pose and, in falling priority, waits on a carrier,
 * continues a bay manoeuvre, continues backing up, or follows the route along the nearest clear
 * arc. All of these but the hand-back in release() set the controls through hold(). Progress along
 * the route is remembered between calls.
 */
#include "content/LevelAutopilot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/GameSceneScenarioSteps.h"
#include "content/MechanismWatch.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "world/ParkingArea.h"

namespace parkline {

namespace {

using platform::DriveAxis;
using platform::DrivingControls;
using platform::GameObject;
using Box = LevelAutopilot::Box;

struct Tuning {
    float lookahead;  // metres ahead of the rear axle
    float approach;   // straight run before a bay's entry
    float topSpeed;   // km/h
    float horizon;    // metres of arc checked for clearance
};
constexpr Tuning carTuning{4.0f, 4.0f, 12.0f, 5.0f};
constexpr Tuning truckTuning{6.5f, 6.0f, 10.0f, 8.0f};
constexpr float kWideMargin = 0.5f;   // metres of clearance wanted around the car
constexpr float kTightMargin = 0.2f;  // the least it accepts, slowly
// Metres between the poses tested on an arc. clearArc() rounds up to whole steps: a 2.5 m arc is
// tested at nine poses, the last one 2.7 m out.
constexpr float kArcStep = 0.3f;
constexpr float kReverseRun = 2.5f;
constexpr float kReverseKmh = 4.0f;
constexpr float kNearRadius = 25.0f;
constexpr int kNearRefresh = 15;       // frames
constexpr float kArrivedRoute = 3.0f;  // metres of route left to a bay's middle

// With `a` of unit length, the size of the result is how far `b` lies sideways from the line along
// `a`; addBays() uses it that way.
float cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Heading 0 points along the second ground coordinate and grows toward the first, so atan2(x, y)
// is the inverse. Swapping the arguments anywhere would mirror the steering.
glm::vec2 along(float heading) {
    return {std::sin(heading), std::cos(heading)};
}

// The side a positive steer turns toward: at heading 0 this is (1, 0), and a growing heading
// swings along() that way.
glm::vec2 across(float heading) {
    return {std::cos(heading), -std::sin(heading)};
}

// Half the width of the box's shadow on `axis`. Half sizes (1, 2) seen along a 45 degree diagonal
// give 0.71 + 1.41 = 2.12.
float reach(const Box& b, glm::vec2 axis) {
    return b.half.x * std::abs(glm::dot(b.x, axis)) + b.half.y * std::abs(glm::dot(b.z, axis));
}

// Separating axis test: two rectangles are apart exactly when their shadows are apart on one of
// their four side directions. Boxes that just touch count as overlapping.
bool overlap(const Box& a, const Box& b) {
    const glm::vec2 d = b.centre - a.centre;
    for (glm::vec2 axis : {a.x, a.z, b.x, b.z})
        if (std::abs(glm::dot(d, axis)) > reach(a, axis) + reach(b, axis)) return false;
    return true;
}

// Bit 0 of `i` picks the side along x and bit 1 the side along z, so 0 to 3 visits each corner
// once.
glm::vec2 corner(const Box& b, int i) {
    const float sx = i & 1 ? 1.0f : -1.0f, sz = i & 2 ? 1.0f : -1.0f;
    return b.centre + b.x * (b.half.x * sx) + b.z * (b.half.y * sz);
}

// Measured in the box's own axes; a point inside has no excess on either axis and gives 0.
float distanceTo(const Box& b, glm::vec2 p) {
    const glm::vec2 d = p - b.centre;
    const glm::vec2 out{std::max(0.0f, std::abs(glm::dot(d, b.x)) - b.half.x),
                        std::max(0.0f, std::abs(glm::dot(d, b.z)) - b.half.y)};
    return glm::length(out);
}

// Between two boxes apart, the nearest points include a corner of one.
float gapBetween(const Box& a, const Box& b) {
    // Must come first: two boxes crossing like a plus sign have no corner inside each other, so
    // the corner distances alone would report a gap.
    if (overlap(a, b)) return 0.0f;
    float best = 1e9f;
    for (int i = 0; i < 4; ++i)
        best = std::min({best, distanceTo(b, corner(a, i)), distanceTo(a, corner(b, i))});
    return best;
}

// The huge starting distance also means "no segment was examined", which progressOf() tests for.
struct Projection {
    size_t segment = 0;
    float along = 0;   // arc length
    float off = 1e9f;  // distance from the route
};

// Nearest point on segments `from` up to but not including `to`. On a tie the earlier segment
// wins, and `len` must be the running lengths of the same points.
Projection project(const std::vector<glm::vec2>& pts, const std::vector<float>& len, glm::vec2 p,
                   size_t from, size_t to) {
    Projection best;
    for (size_t i = from; i + 1 < pts.size() && i < to; ++i) {
        const glm::vec2 d = pts[i + 1] - pts[i];
        const float l2 = glm::dot(d, d);
        // Clamping keeps the foot point on the segment; a segment of zero length is treated as its
        // first point instead of dividing by zero.
        const float t = l2 > 0 ? std::clamp(glm::dot(p - pts[i], d) / l2, 0.0f, 1.0f) : 0.0f;
        const float off = glm::length(p - (pts[i] + t * d));
        if (off < best.off) best = {i, len[i] + t * std::sqrt(l2), off};
    }
    return best;
}

// Heading of the route's segment `i` (radians, as the car's).
float laneHeading(const std::vector<glm::vec2>& pts, size_t i) {
    // Also keeps the unsigned `size() - 2` below from wrapping round.
    if (pts.size() < 2) return 0.0f;
    i = std::min(i, pts.size() - 2);
    const glm::vec2 d = pts[i + 1] - pts[i];
    return std::atan2(d.x, d.y);
}

// Running length at each point, starting with 0. Even an empty route yields one entry, so back()
// can be read.
std::vector<float> lengths(const std::vector<glm::vec2>& pts) {
    std::vector<float> out{0.0f};
    for (size_t i = 1; i < pts.size(); ++i)
        out.push_back(out.back() + glm::length(pts[i] - pts[i - 1]));
    return out;
}

// The solid (not trigger) boxes of an object's tree, on the ground.
void solidBoxes(const GameObject& o, std::vector<Box>& out) {
    std::vector<platform::BoxCollider*> boxes;
    o.collectInChildren(boxes, false);
    for (const auto* b : boxes) {
        if (b->trigger()) continue;
        const platform::Pose p = b->object().worldPose();
        Box box;
        // The collider's offset is scaled before it is rotated into the world, since the scale
        // applies along the object's own axes.
        box.centre = MechanismWatch::ground(p.position + p.rotation * (b->center() * p.scale));
        // Dropping the height shortens the axis of a tilted box, and the overlap and distance
        // tests need unit axes.
        box.x = glm::normalize(MechanismWatch::ground(p.rotation * glm::vec3(1, 0, 0)));
        box.z = glm::normalize(MechanismWatch::ground(p.rotation * glm::vec3(0, 0, 1)));
        box.half = glm::vec2(b->size().x * p.scale.x, b->size().z * p.scale.z) * 0.5f;
        out.push_back(box);
    }
}

// Length of a bay's inner area along its axis.
float innerLength(const GameObject& inner) {
    std::vector<platform::BoxCollider*> boxes;
    inner.collectInChildren(boxes, true);
    return boxes.empty() ? 0.0f : boxes.front()->size().z;
}

// Depth first, each parent before its children, and this order becomes the driving order. The
// root's own position is left out, and a destroyed child takes its whole subtree with it.
void allDescendants(const GameObject& root, std::vector<glm::vec2>& out) {
    for (const auto& ch : root.children()) {
        if (ch->destroyed()) continue;
        out.push_back(MechanismWatch::ground(ch->position()));
        allDescendants(*ch, out);
    }
}

}  // namespace

// The game must already have a current vehicle, as it is dereferenced here. The order of the steps
// matters: addBays() needs the car's size, the raw path and the obstacles, and the watch needs the
// route only once the bays are in it.
LevelAutopilot::LevelAutopilot(platform::Engine& engine, GameplayManager& gm)
    : engine_(engine), gm_(gm), car_(*gm.currentVehicle.get()) {
    truck_ = gm.Mode == 2;
    readCar();
    readPath();
    readObstacles();
    addBays();
    watch_ =
        std::make_unique<MechanismWatch>(engine, car_, route_, length_, footprint_.x, footprint_.y);
}

LevelAutopilot::~LevelAutopilot() = default;

// Whatever the car lacks keeps the default of Shape. With several solid colliders the last one
// found sets the footprint.
LevelAutopilot::Shape LevelAutopilot::shapeOf(GameObject& car) {
    Shape out;
    std::vector<platform::BoxCollider*> boxes;
    car.collectInChildren(boxes, false);
    for (const auto* b : boxes)
        if (!b->trigger()) out.footprint = {b->size().x, b->size().z};
    const auto* controller = car.getComponent<platform::VehicleController>();
    if (!controller) return out;
    // At least one degree, because the turning radius divides by tan(lock) and the pursuit
    // steering divides by the lock itself.
    out.lock = glm::radians(std::max(1.0f, controller->maxSteerAngle));
    const auto* front = controller->wheel(0);
    const auto* rear = controller->wheel(2);
    if (front && rear)
        out.wheelbase = glm::length(front->object().position() - rear->object().position());
    return out;
}

// Radius of the rear axle's circle at full lock, in the bicycle model: a 2.7 m wheelbase at 35
// degrees gives 2.7 / 0.70, about 3.9 m.
float LevelAutopilot::Shape::turnRadius() const {
    return wheelbase / std::tan(lock);
}

void LevelAutopilot::readCar() {
    // May be null; steer() checks this before anything else, since hold() reads the speed through
    // it.
    controller_ = car_.getComponent<platform::VehicleController>();
    const Shape shape = shapeOf(car_);
    footprint_ = shape.footprint;
    wheelbase_ = shape.wheelbase;
    lock_ = shape.lock;
}

void LevelAutopilot::readPath() {
    // The table's steering line when it has one: the path points are then
    // only the checkpoints, too far apart to steer by.
    if (const LevelData* data = gm_.levelData(gm_.Mode, gm_.currentLevel))
        for (const glm::vec3& p : data->route)
            route_.push_back(MechanismWatch::ground(p));
    // Else every point of the level's path, shown or not: hard levels hide theirs.
    if (LevelScript* level = gm_.runningLevel.get(); level && route_.empty())
        if (const GameObject* group = level->carWaypoint.get()) allDescendants(*group, route_);
    // Guarantees at least one point, which the indexing by `size() - 1` later relies on.
    if (route_.empty()) route_.push_back(MechanismWatch::ground(car_.position()));
}

void LevelAutopilot::readObstacles() {
    for (size_t k = 0;; ++k) {
        const GameObject* prop = GameSceneScenarioSteps::solidProp(gm_, k);
        if (!prop) break;
        if (prop->hasTag("ignore")) continue;  // kerbs are driven over
        solidBoxes(*prop, obstacles_);
    }
}

// Rebuilds the route from the raw path: for each bay the lane points leading to it, a run-in
// point, then the stop itself, and at the end the rest of the lane.
void LevelAutopilot::addBays() {
    const Tuning& tune = truck_ ? truckTuning : carTuning;
    const std::vector<glm::vec2> base = route_;
    const std::vector<float> baseLength = lengths(base);
    const float total = baseLength.back();
    route_.clear();
    // Length of the raw path already used up. It starts below zero so that the first point, at
    // length 0, passes the strict comparison.
    float consumed = -1.0f;
    size_t from = 0;
    LevelScript* level = gm_.runningLevel.get();
    const size_t bays = level ? level->parkingArea.size() : 0;
    for (size_t k = 0; k < bays; ++k) {
        GameObject* bay = level->parkingArea[k].get();
        auto* area = bay ? bay->getComponent<ParkingArea>() : nullptr;
        GameObject* inner = area ? area->innerArea() : nullptr;
        if (!inner) continue;
        const glm::vec2 centre = MechanismWatch::ground(inner->position());
        glm::vec2 axis = glm::normalize(MechanismWatch::ground(bay->worldPose().forward()));
        const float half = innerLength(*inner) * 0.5f;
        Projection on = project(base, baseLength, centre, from, base.size());
        auto backing = backingInto(centre, axis, half, laneHeading(base, on.segment));
        // Backing in starts from a stop in the lane.
        const glm::vec2 stopAt = backing ? backing->start().centre : centre;
        if (backing) {
            // When backing in, the stop is the manoeuvre's start pose, so both the direction of
            // arrival and the place on the lane are taken again from there.
            axis = along(backing->start().heading);
            on = project(base, baseLength, stopAt, from, base.size());
        }
        // A bay on the lane is driven through; one past the path's end is the goal.
        const bool onLane = (backing || on.off < 1.5f) && on.along < total - 0.5f;
        // For a goal past the path's end this admits every remaining point: with a 50 m path the
        // limit is 51, so the point at 50 still counts.
        const float until = onLane ? on.along : total + 1.0f;
        for (size_t j = 0; j < base.size(); ++j)
            if (baseLength[j] > consumed && baseLength[j] < until) route_.push_back(base[j]);
        const glm::vec2 entry = backing ? stopAt - axis * (tune.approach + 2.0f)
                                        : centre - axis * (half + tune.approach);
        // Points already in the straight run-in would turn the car back.
        const size_t firstOfLeg = stops_.empty() ? 1 : stops_.back().point + 1;
        // Drops points from 1 m before the run-in onward that lie within 3 m of its line. The
        // lower limit protects the previous stop, whose stored index would otherwise point at
        // something else.
        while (route_.size() > firstOfLeg && glm::dot(route_.back() - entry, axis) > -1.0f &&
               std::abs(cross(axis, route_.back() - entry)) < 3.0f)
            route_.pop_back();
        route_.push_back(entry);
        if (backing) manoeuvreMetres_ += 2.0f * backing->length();
        // The size before the push below is the index the stop's point is about to get. The
        // manoeuvre moves into the stop here, so `backing` is empty from now on and the later test
        // asks the stored stop.
        stops_.push_back({route_.size(), stopAt, axis, std::move(backing)});
        route_.push_back(stopAt);
        // Lane points inside the bay are skipped: a bay at 20 m with a half length of 3 lets the
        // next leg start beyond 23 m. After a goal bay nothing of the lane is left.
        consumed = onLane ? on.along + (stops_.back().manoeuvre ? 1.0f : half) : total;
        from = onLane ? on.segment : base.size();
    }
    for (size_t j = 0; j < base.size(); ++j)
        if (baseLength[j] > consumed) route_.push_back(base[j]);
    length_ = lengths(route_);
}

// Decides whether a bay must be entered backwards. Null means it is driven into forwards, either
// because its near end is open or because no manoeuvre could be planned.
std::unique_ptr<BayManoeuvre> LevelAutopilot::backingInto(glm::vec2 centre, glm::vec2 axis,
                                                          float half, float lane) const {
    std::vector<const Box*> near;
    for (const Box& b : obstacles_)
        if (glm::length(b.centre - centre) < kNearRadius) near.push_back(&b);
    // Room for the car just outside either end of the bay?
    const float heading = std::atan2(axis.x, axis.y);
    // Puts the car's nearest end 0.3 m outside the bay: half a bay of 3 m and a 4.4 m car give 3 +
    // 2.2 + 0.3 = 5.5 m from the middle.
    const float out = half + footprint_.y * 0.5f + 0.3f;
    if (clearOf(near, {centre - axis * out, heading}, 0.0f)) return nullptr;
    const auto kind = clearOf(near, {centre + axis * out, heading}, 0.0f)
                          ? BayManoeuvre::Kind::Reverse
                          : BayManoeuvre::Kind::Parallel;
    const auto clear = [&](const BayManoeuvre::Pose& p, float margin) {
        return clearOf(near, {p.centre, p.heading}, margin);
    };
    auto m =
        std::make_unique<BayManoeuvre>(kind, BayManoeuvre::Pose{centre, heading}, lane,
                                       BayManoeuvre::Car{wheelbase_, turnRadius(), lock_}, clear);
    return m->ok() ? std::move(m) : nullptr;
}

bool LevelAutopilot::manoeuvre(const Pose2& at) {
    const Stop& stop = stops_[backing_];
    // The counter is the number of bays done, so the bay with index 1 is counted once it reaches
    // 2.
    const bool counted = gm_.MissionCompleted || gm_.parkingcounter > static_cast<int>(backing_);
    const BayManoeuvre::Command c = stop.manoeuvre->steer({at.centre, at.heading}, counted);
    if (stop.manoeuvre->done()) {
        // On along the route from where the car stopped to back in.
        backingActive_ = false;
        // The search in progressOf() never goes back a segment, so it is restarted at the stop.
        // Returning false lets steer() drive on in the same call.
        segment_ = stop.point;
        progress_ = length_[stop.point];
        return false;
    }
    hold(c.gear, c.steer, c.kmh);
    return true;
}

// The bay the game expects next, or null when the bays are used up or the mission is over, in
// which case the route is followed to its end.
const LevelAutopilot::Stop* LevelAutopilot::nextStop() const {
    const auto k = static_cast<size_t>(std::max(0, gm_.parkingcounter));
    return k < stops_.size() && !gm_.MissionCompleted ? &stops_[k] : nullptr;
}

glm::vec2 LevelAutopilot::pointAt(float s) const {
    // Beyond the stop the aim point continues straight along the bay, so the car does not start
    // turning toward the next leg while it is still parking.
    if (const Stop* stop = nextStop(); stop && s >= length_[stop->point])
        return stop->centre + stop->axis * (s - length_[stop->point]);
    if (route_.size() == 1) return route_.front();
    const auto it = std::upper_bound(length_.begin(), length_.end(), s);
    // Keeps both neighbours of the segment valid. With lengths 0, 10, 25 and s = 13, i is 2 and t
    // is 0.2; past the end t exceeds 1 and extends the last segment.
    const size_t i =
        std::clamp<size_t>(static_cast<size_t>(it - length_.begin()), 1, route_.size() - 1);
    const float seg = length_[i] - length_[i - 1];
    const float t = seg > 0 ? (s - length_[i - 1]) / seg : 1.0f;
    return route_[i - 1] + (route_[i] - route_[i - 1]) * t;
}

float LevelAutopilot::progressOf(glm::vec2 p) {
    const Stop* stop = nextStop();
    const size_t last = stop ? stop->point : route_.size() - 1;
    // Looks at no more than three segments from the current one, and none beyond the next stop, so
    // a route that passes close to itself cannot make the car skip ahead.
    const Projection on = project(route_, length_, p, segment_, std::min(segment_ + 3, last));
    if (on.off < 1e8f) segment_ = on.segment, progress_ = on.along;
    return progress_;
}

bool LevelAutopilot::clearOf(const std::vector<const Box*>& boxes, const Pose2& p,
                             float margin) const {
    Box me;
    me.centre = p.centre;
    me.x = across(p.heading);
    me.z = along(p.heading);
    me.half = footprint_ * 0.5f + glm::vec2(margin);
    for (const Box* b : boxes)
        if (overlap(me, *b)) return false;
    return true;
}

// Rolls the car along an arc in the bicycle model, with the rear axle following the heading and
// the car's position midway between the axles. `u` is the share of full lock and a negative
// `length` backs up. The starting pose itself is not tested.
bool LevelAutopilot::clearArc(const Pose2& from, float u, float length, float margin) const {
    // Heading change per metre: half of a 0.6 rad lock on a 2.7 m wheelbase gives 0.31 / 2.7,
    // about 0.11 rad.
    const float turn = std::tan(u * lock_) / wheelbase_;
    const float step = length < 0 ? -kArcStep : kArcStep;
    Pose2 p = from;
    glm::vec2 rear = p.centre - along(p.heading) * (wheelbase_ * 0.5f);
    for (float done = 0; done < std::abs(length); done += kArcStep) {
        p.heading += step * turn;
        rear += along(p.heading) * step;
        p.centre = rear + along(p.heading) * (wheelbase_ * 0.5f);
        if (!clearAt(p, margin)) return false;
    }
    return true;
}

float LevelAutopilot::chooseForward(const Pose2& at, float wanted, float horizon, float* margin,
                                    float* look) const {
    std::vector<float> fan;
    for (int i = -10; i <= 10; ++i)
        fan.push_back(0.1f * static_cast<float>(i));
    // Sorted by closeness to the wanted steering, so the first clear arc is the smallest
    // deviation. The answer is one of 21 steps of 0.1: for a wanted 0.34 it is 0.3 if that is
    // clear.
    std::sort(fan.begin(), fan.end(),
              [wanted](float a, float b) { return std::abs(a - wanted) < std::abs(b - wanted); });
    // Long and roomy first; a shorter look (driven slower) where it is tight.
    for (float share : {1.0f, 0.6f, 0.35f})
        for (float m : {kWideMargin, kTightMargin})
            for (float u : fan)
                if (clearArc(at, u, horizon * share, m)) {
                    *margin = m;
                    *look = horizon * share;
                    return u;
                }
    // NaN marks "no clear arc", as every number from -1 to 1 is a valid steering; `margin` and
    // `look` are then left as they were.
    return NAN;
}

void LevelAutopilot::hold(int gear, float steer, float wantedKmh) {
    auto& controls = DrivingControls::of(engine_);
    const float speed = controller_->speedKmh();
    controls.setAxis(DriveAxis::Steer, steer);
    if (controls.gear != gear) {
        // Change gear at a standstill.
        controls.setAxis(DriveAxis::Gas, 0);
        controls.setAxis(DriveAxis::Brake, 1);
        if (std::abs(speed) < 0.5f) controls.gear = gear;
        return;
    }
    // Gear 1 is reverse, where the speed reads negative; flipped, it compares with a positive
    // wanted speed in both gears.
    const float ahead = gear == 1 ? -speed : speed;
    controls.setAxis(DriveAxis::Gas,
                     wantedKmh > 0 ? std::clamp((wantedKmh - ahead) / 5.0f, 0.0f, 1.0f) : 0.0f);
    // Braking starts only 1.5 km/h above the wanted speed, so gas and brake do not alternate
    // around it. For a wanted 12, 9.5 km/h gives half gas and 16 gives half brake; a wanted 0 is
    // full brake.
    controls.setAxis(
        DriveAxis::Brake,
        wantedKmh <= 0 ? 1.0f : std::clamp((ahead - wantedKmh - 1.5f) / 5.0f, 0.0f, 1.0f));
}

void LevelAutopilot::steer() {
    if (!controller_) return release();
    const Tuning& tune = truck_ ? truckTuning : carTuning;
    const platform::Pose pose = car_.worldPose();
    const glm::vec2 f = glm::normalize(MechanismWatch::ground(pose.forward()));
    const Pose2 at{MechanismWatch::ground(pose.position), std::atan2(f.x, f.y)};
    if (++nearAge_ >= kNearRefresh) {
        // The list points into `obstacles_`, so that vector must not change after construction.
        // Distance is taken to a box's centre, not its edge.
        near_.clear();
        for (const Box& b : obstacles_)
            if (glm::length(b.centre - at.centre) < kNearRadius) near_.push_back(&b);
        nearAge_ = 0;
    }

    // Riding a platform or an elevator: stand still until it has arrived.
    if (watch_->carried()) return hold(0, 0, 0);

    if (backingActive_ && manoeuvre(at)) return;
    // Backing up until there is room to go on.
    if (reverseLeft_ > 0) {
        const float backed = glm::length(at.centre - reverseFrom_);
        // Keeps checking 0.9 m further back on every call, and gives up early if something is in
        // the way.
        if (backed < reverseLeft_ && clearArc(at, reverseSteer_, -0.9f, kTightMargin))
            return hold(1, reverseSteer_, kReverseKmh);
        reverseLeft_ = 0;
    }

    // Pure pursuit: the arc through a point a fixed distance along the route.
    const glm::vec2 rear = at.centre - f * (wheelbase_ * 0.5f);
    const float s = progressOf(rear);
    const glm::vec2 target = pointAt(s + tune.lookahead) - rear;
    const float ahead = glm::dot(target, f), side = glm::dot(target, across(at.heading));
    const float d2 = std::max(1e-3f, ahead * ahead + side * side);
    // The circle through the rear axle and the target has curvature 2 * side / d2, and the
    // arctangent turns that into a wheel angle. A target 4 m ahead and 1 m aside, with a 2.7 m
    // wheelbase and 0.6 rad lock, gives about 0.51 of full lock.
    const float pursuit = std::clamp(std::atan(wheelbase_ * 2.0f * side / d2) / lock_, -1.0f, 1.0f);

    // Slow in turns, slower still towards the bay's middle, then brake.
    float horizon = tune.horizon;
    float wanted = tune.topSpeed;
    if (const Stop* stop = nextStop()) {
        // Metres left to the stop along its axis, negative once past it.
        const float before = -glm::dot(at.centre - stop->centre, stop->axis);
        if (length_[stop->point] - s < 20.0f) {
            // 10 m before the stop allows 10 km/h, 5 m allows 6. The clearance check shrinks too,
            // so a wall behind the bay does not count as blocking the way in.
            wanted = std::min(wanted, 2.0f + 0.8f * before);
            horizon = std::clamp(before + 0.3f, 0.6f, horizon);
        }
        // Level with the bay's middle, and there on the route (a bay in the
        // same row as the one just used is level with it from the start).
        if (before < 0.3f && length_[stop->point] - s < kArrivedRoute) {
            // Only arms the manoeuvre; this call still brakes, and the backing begins with the
            // next one. A bay without a manoeuvre is held at full brake until the game counts it
            // and nextStop() changes.
            if (stop->manoeuvre) {
                backingActive_ = true;
                backing_ = static_cast<size_t>(stop - stops_.data());
            }
            return hold(0, pursuit, 0);
        }
    }
    // Up to a road crossing slowly, and wait at its stop line for a gap.
    const auto next = watch_->ahead(s + wheelbase_ * 0.5f + footprint_.y * 0.5f);
    if (next.room < MechanismWatch::kNone) {
        // 5 m of room allows 5 km/h, falling to 2 at the line.
        wanted = std::min(wanted, 2.0f + 0.6f * std::max(0.0f, next.room));
        if (!next.clear && next.room < 0.3f) return hold(0, pursuit, 0);
    }
    float margin = kWideMargin, look = horizon;
    const float u = chooseForward(at, pursuit, horizon, &margin, &look);
    if (std::isnan(u)) {
        // Nothing clear ahead: back up on the opposite lock.
        const float away = pursuit >= 0 ? -1.0f : 1.0f;
        // Full opposite lock swings the nose toward the wanted side; gentler and finally reversed
        // steering follow if that way back is blocked. The choice is stored, so later calls keep
        // to it.
        for (float r : {away, away * 0.5f, 0.0f, -away * 0.5f, -away}) {
            if (!clearArc(at, r, -kReverseRun, kTightMargin)) continue;
            reverseLeft_ = kReverseRun;
            reverseSteer_ = r;
            reverseFrom_ = at.centre;
            return hold(1, r, kReverseKmh);
        }
        // Blocked both ways: stand on the brake and try again at the next call.
        return hold(0, pursuit, 0);
    }
    // Full lock halves the speed and a tight margin halves it again: 12 km/h becomes 9 at half
    // lock, and 4.5 if it is tight as well.
    wanted *= (1.0f - 0.5f * std::abs(u)) * (margin < kWideMargin ? 0.5f : 1.0f);
    if (look < horizon) wanted = std::min(wanted, 2.0f * look);
    // The floor keeps the car creeping, since hold() takes a wanted speed of zero or less as an
    // order to stop.
    hold(0, u, std::max(wanted, 2.0f));
}

// Hands the controls back in neutral positions with the gear in drive, so no held input outlives
// the autopilot.
void LevelAutopilot::release() {
    auto& controls = DrivingControls::of(engine_);
    controls.setAxis(DriveAxis::Steer, 0);
    controls.setAxis(DriveAxis::Gas, 0);
    controls.setAxis(DriveAxis::Brake, 0);
    controls.gear = 0;
}

// Gap from the car's bare footprint to the nearest box in the list steer() last gathered; 1e9 when
// that list is empty.
float LevelAutopilot::clearance() const {
    const platform::Pose pose = car_.worldPose();
    const glm::vec2 f = glm::normalize(MechanismWatch::ground(pose.forward()));
    Box me;
    me.centre = MechanismWatch::ground(pose.position);
    me.z = f;
    // The same direction as across() gives for this heading, taken straight from the forward
    // vector.
    me.x = {f.y, -f.x};
    me.half = footprint_ * 0.5f;
    float best = 1e9f;
    for (const Box* b : near_)
        best = std::min(best, gapBetween(me, *b));
    return best;
}

float LevelAutopilot::turnRadius() const {
    return Shape{footprint_, wheelbase_, lock_}.turnRadius();
}

std::string LevelAutopilot::describe() const {
    std::ostringstream out;
    const glm::vec3 p = car_.position();
    // The progress is the value from the last route projection, so it stands still during a bay
    // manoeuvre or while backing up.
    out << "car at (" << p.x << ", " << p.z << "), " << progress_ << " m along a " << length_.back()
        << " m route, bay " << gm_.parkingcounter << " of " << stops_.size();
    return out.str();
}

}  // namespace parkline
