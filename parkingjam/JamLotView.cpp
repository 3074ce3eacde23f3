/*
 * Draws one board and animates the moves the puzzle session has decided on, without changing the
 * puzzle itself. show() keeps a pointer to the board, which must stay alive while the view uses
 * it, and creates one object per car; a car's index in the board is also its index in cars and in
 * each animation. animate() queues animations that update() steps every frame, and reset() drops
 * them and puts the cars where the lot has them. pick() and wayOf() work the other way round,
 * projecting board positions onto the screen to find which car was meant and which way it should
 * go.
 */
#include "parkingjam/JamLotView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"

namespace parkline {

namespace {

constexpr float kBumpOvershoot = 0.12f;  // metres into the blocker's space
// The rate goes straight into sin(), so it is in radians per second: 38 * 0.35 is about 13.3, or
// roughly two swings before the shake ends.
constexpr float kShakeSeconds = 0.35f, kShakeMetres = 0.18f, kShakeRate = 38.0f;
// driveOut() multiplies this by the frame time: at 0.02 s a frame, a car covers a fifth of the
// turn still ahead of it.
constexpr float kTurnRate = 10.0f;      // how fast a car swings onto the road, per second
constexpr float kTopSpeedShare = 2.0f;  // of the drive speed, on the exit road
constexpr float kMarkerHeight = 2.2f;

// Turns local +Z towards dir. dir must have a length and must not be vertical, as it would then
// run along the up vector.
glm::quat facingRotation(const glm::vec3& dir) {
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
}

}  // namespace

glm::vec3 JamLotView::cellCentre(float x, float y) const {
    // The board is centred on the origin. With 6 columns of 2 metres, column 0 lies at (0 - 2.5) *
    // 2 = -5 and column 5 at +5.
    const float w = board_ ? float(board_->width) : 1.0f, h = board_ ? float(board_->height) : 1.0f;
    // Rows run south, which is -Z: seen from the camera in the south, east
    // is to the right and north up the screen.
    return {(x - (w - 1) / 2) * cellSize, 0.0f, -(y - (h - 1) / 2) * cellSize};
}

glm::vec3 JamLotView::carCentre(const jam::Car& c) const {
    // x and y name the car's lowest cell whichever way it faces. A 3-cell car at x = 1 has its
    // centre at 2, a 2-cell one at 1.5, between two cells.
    const float along = (c.length - 1) / 2.0f;
    return c.horizontal() ? cellCentre(c.x + along, float(c.y))
                          : cellCentre(float(c.x), c.y + along);
}

glm::vec3 JamLotView::direction(jam::Facing f) const {
    const jam::Step s = jam::stepOf(f);
    return {float(s.dx), 0.0f, -float(s.dy)};
}

void JamLotView::show(const jam::Board& board, int skin) {
    platform::Engine& e = engine();
    board_ = &board;
    // Running animations refer to cars by index and would otherwise move the new board's cars.
    anims_.clear();
    if (auto* old = lotRoot_.get()) e.destroy(*old);
    platform::GameObject& root = e.createObject("lot", &object());
    lotRoot_ = root.ref();
    if (buildLot) buildLot(root, board);
    cars.clear();
    for (size_t k = 0; k < board.cars.size(); ++k) {
        platform::GameObject& car = e.createObject("cars" + std::to_string(k), &root);
        cars.push_back(car.ref());
    }
    // The car objects are still empty here; dress() gives them their bodies.
    dress(skin);
    frameCamera(board);
    for (size_t k = 0; k < board.cars.size(); ++k)
        place(int(k), carCentre(board.cars[k]));
    // Both markers may still sit where the previous board's cars were.
    showHint(std::nullopt);
    select(std::nullopt);
}

void JamLotView::frameCamera(const jam::Board& board) const {
    platform::CameraView* cam = camera.get();
    if (!cam) return;
    // The longer side plus kerb and road at both ends. For 8 by 6 cells of 2 metres, a kerb of 1
    // and a road of 4, that is 16 + 10 = 26 metres.
    const float extent =
        float(std::max(board.width, board.height)) * cellSize + 2 * (kerbMetres + roadMetres);
    const float pitch = glm::radians(cameraPitchDegrees);
    // A larger pitch looks down more steeply. It has to stay below 90 degrees, where the view
    // would be vertical and facingRotation() could not tell which way is up.
    const glm::vec3 look{0.0f, -std::sin(pitch), std::cos(pitch)};
    // Aimed a little south of the middle: the lot sits between the top and
    // bottom button rows.
    const glm::vec3 aim{0.0f, 0.0f, -extent * 0.07f};
    cam->object().setPosition(aim - look * extent * cameraDistancePerMetre);
    cam->object().setRotation(facingRotation(look));
}

// A paint per car, unlike the paints of the cars it touches where the
// palette allows, so neighbours never read as one long car.
std::vector<int> JamLotView::paints(const jam::Board& board) const {
    const size_t n = board.cars.size();
    std::vector<int> out(n, 0);
    auto touching = [&](size_t a, size_t b) {
        const jam::Car &p = board.cars[a], &q = board.cars[b];
        for (int i = 0; i < p.length; ++i)
            for (int j = 0; j < q.length; ++j) {
                const int px = p.x + (p.horizontal() ? i : 0), py = p.y + (p.horizontal() ? 0 : i);
                const int qx = q.x + (q.horizontal() ? j : 0), qy = q.y + (q.horizontal() ? 0 : j);
                // Diagonal neighbours count as touching too.
                if (std::abs(px - qx) <= 1 && std::abs(py - qy) <= 1) return true;
            }
        return false;
    };
    // At least one paint, so that the modulo below never divides by zero.
    const int count = std::max(1, paintCount);
    for (size_t k = 0; k < n; ++k) {
        std::vector<bool> taken(size_t(count), false);
        for (size_t j = 0; j < k; ++j)
            if (touching(k, j)) taken[size_t(out[j])] = true;
        // The fallback when touching cars have used up the palette. With 4 paints, car 5 tries 1,
        // 2, 3 and 0 in turn, takes the first one free, and keeps 1 if none is. Only earlier cars
        // are compared, as later ones look back at this one.
        out[k] = int(k) % count;
        for (int t = 0; t < count; ++t)
            if (const int p = (int(k) + t) % count; !taken[size_t(p)]) {
                out[k] = p;
                break;
            }
    }
    return out;
}

void JamLotView::dress(int skin) {
    if (!board_) return;
    const std::vector<int> paint = paints(*board_);
    for (size_t k = 0; k < cars.size(); ++k) {
        platform::GameObject* car = cars[k].get();
        if (!car) continue;
        // A copy of the list, since destroying children may change the original during the loop.
        // The car object itself stays, so a change of skin leaves its position and any running
        // animation alone.
        const auto old = car->children();
        for (const auto& child : old)
            engine().destroy(*child);
        if (buildCar) buildCar(*car, board_->cars[k], paint[k], skin);
    }
}

void JamLotView::place(int car, const glm::vec3& at) const {
    platform::GameObject* o = cars[size_t(car)].get();
    if (!o) return;
    o->setLocalPosition(at);
    o->setLocalRotation(facingRotation(direction(board_->cars[size_t(car)].facing)));
}

void JamLotView::reset(const jam::Lot& lot) {
    // Cleared first, or the next update() would move the cars away from where they are placed
    // here.
    anims_.clear();
    for (size_t k = 0; k < cars.size(); ++k) {
        place(int(k), carCentre(board_->cars[k]));
        if (auto* o = cars[k].get()) o->setActive(lot.present(int(k)));
    }
}

bool JamLotView::busy() const {
    return std::any_of(anims_.begin(), anims_.end(), [](const Anim& a) {
        // A leaving car stops counting once it is past the kerb, so the level's end does not wait
        // for its drive along the road.
        return a.kind != Anim::Leave || a.travelled < a.clear;
    });
}

bool JamLotView::animating(int car) const {
    // A car still giving after a hit takes a move at once.
    return std::any_of(anims_.begin(), anims_.end(),
                       [car](const Anim& a) { return a.car == car && a.kind != Anim::Shake; });
}

void JamLotView::animate(jam::Move move, const jam::MoveOutcome& outcome) {
    if (!board_ || move.car < 0 || move.car >= int(cars.size())) return;
    const jam::Car& c = board_->cars[size_t(move.car)];
    const Anim::Kind kind = outcome.leaves ? Anim::Leave : Anim::Bump;
    Anim a{move.car, kind, carCentre(c), direction(jam::driveFacing(c, move.way)), 0, 0};
    // A leaving car crosses the kerb into the near lane of the exit road,
    // turns right and drives along it.
    a.clear = (outcome.distance + c.length / 2.0f) * cellSize + kerbMetres + roadMetres / 4;
    // With 2-metre cells, a kerb of 1 and a road of 4, a 2-cell car with 3 free cells ahead is
    // clear after (3 + 1) * 2 + 1 + 1 = 10 metres. If it is blocked instead, it reaches 3 * 2 +
    // 0.12 = 6.12 metres.
    a.reach =
        outcome.leaves ? a.clear + roadDriveMetres : outcome.distance * cellSize + kBumpOvershoot;
    if (platform::GameObject* o = cars[size_t(move.car)].get()) a.turn = o->localRotation();
    a.speed = driveSpeed * cellSize;
    // A car has one animation at a time; two would both set its position in every frame.
    anims_.erase(std::remove_if(anims_.begin(), anims_.end(),
                                [&](const Anim& o) { return o.car == move.car; }),
                 anims_.end());
    anims_.push_back(a);
    // The bumped car gives a little when the other one hits it.
    if (outcome.blocker >= 0 && outcome.blocker < int(cars.size()) && !animating(outcome.blocker)) {
        const jam::Car& hit = board_->cars[size_t(outcome.blocker)];
        anims_.erase(std::remove_if(anims_.begin(), anims_.end(),
                                    [&](const Anim& o) { return o.car == outcome.blocker; }),
                     anims_.end());
        Anim s{outcome.blocker, Anim::Shake, carCentre(hit), a.dir, a.reach, 0};
        // At 8 metres a second and a reach of 6.12, t starts at about -0.77, and shake() leaves
        // the car alone until it gets to 0.
        s.t = -a.reach / (driveSpeed * cellSize);  // starts at the moment of the hit
        anims_.push_back(s);
    }
}

void JamLotView::alongRoad(glm::vec3& at, glm::vec3& heading, float s) const {
    const float hx = board_->width * cellSize / 2 + kerbMetres + roadMetres / 4;
    const float hz = board_->height * cellSize / 2 + kerbMetres + roadMetres / 4;
    // Each pass drives one side of the ring round the lot. Going east at x = 3 with hx = 8 and s =
    // 7, the car uses 5 metres to the corner, turns south and drives the other 2. The limit of 8
    // corners ends the loop after two laps, however large s is.
    for (int corner = 0; corner < 8; ++corner) {
        const float left = heading.x > 0.5f    ? hx - at.x
                           : heading.x < -0.5f ? at.x + hx
                           : heading.z > 0.5f  ? hz - at.z
                                               : at.z + hz;
        if (s <= left) {
            at += heading * s;
            return;
        }
        at += heading * left;
        s -= left;
        heading = {heading.z, 0.0f, -heading.x};  // a right turn, seen from above
    }
}

bool JamLotView::driveOut(Anim& a, float dt, platform::GameObject& car) const {
    const float top = kTopSpeedShare * driveSpeed * cellSize;
    // The car starts at drive speed and gains that much again each second, so it reaches its top
    // speed after one second.
    a.speed = std::min(top, a.speed + driveSpeed * cellSize * dt);
    a.travelled = std::min(a.reach, a.travelled + a.speed * dt);
    if (a.travelled >= a.reach) {
        car.setActive(false);
        return false;
    }
    if (a.travelled <= a.clear) {
        car.setLocalPosition(a.home + a.dir * a.travelled);
        return true;
    }
    // Position and heading are worked out from the point of leaving the lot in every frame, so no
    // rounding error builds up along the road. The heading starts as a right turn from the way the
    // car came out.
    glm::vec3 at = a.home + a.dir * a.clear, heading{a.dir.z, 0.0f, -a.dir.x};
    alongRoad(at, heading, a.travelled - a.clear);
    car.setLocalPosition(at);
    // Swings round to face along the road, whichever way it came out.
    a.turn = glm::slerp(a.turn, facingRotation(heading), std::min(1.0f, kTurnRate * dt));
    car.setLocalRotation(a.turn);
    return true;
}

bool JamLotView::shake(Anim& a, platform::GameObject& car) const {
    if (a.t < 0) return true;
    // Falls from 1 to 0 over the shake, so the swing shrinks from 0.18 metres to 0.09 halfway
    // through.
    const float fade = 1.0f - a.t / kShakeSeconds;
    if (fade <= 0) {
        // Set back exactly, because the last swing rarely ends at zero.
        car.setLocalPosition(a.home);
        return false;
    }
    car.setLocalPosition(a.home + a.dir * (kShakeMetres * fade * std::sin(a.t * kShakeRate)));
    return true;
}

// Advances one animation; false once it is over.
bool JamLotView::step(Anim& a, float dt) const {
    a.t += dt;
    platform::GameObject* o = cars[size_t(a.car)].get();
    if (!o) return false;
    if (a.kind == Anim::Leave) return driveOut(a, dt, *o);
    if (a.kind == Anim::Shake) return shake(a, *o);
    const float speed = driveSpeed * cellSize;
    const float out = a.reach / speed;
    // Out and back at constant speed. With a reach of 6.12 at 8 metres a second, the hit comes at
    // 0.765 s, and at 1 s the car is back to 6.12 - 8 * 0.235 = 4.24 metres.
    const float d = a.t < out ? speed * a.t : std::max(0.0f, a.reach - speed * (a.t - out));
    o->setLocalPosition(a.home + a.dir * d);
    // By the time this turns false, d has been held at 0, so the car is already home when its
    // animation is removed.
    return a.t < 2 * out;
}

void JamLotView::update() {
    const float dt = float(engine().clock().deltaTime());
    // remove_if calls the predicate exactly once per element, so each animation advances by dt
    // once.
    anims_.erase(
        std::remove_if(anims_.begin(), anims_.end(), [&](Anim& a) { return !step(a, dt); }),
        anims_.end());
}

void JamLotView::showHint(std::optional<jam::Move> move) {
    platform::GameObject* marker = hintMarker.get();
    if (!marker) return;
    marker->setActive(move.has_value() && board_);
    if (!move || !board_) return;
    const jam::Car& c = board_->cars[size_t(move->car)];
    const glm::vec3 dir = direction(jam::driveFacing(c, move->way));
    // Over the car's front end, pointing the way out.
    const float ahead = c.length * cellSize / 2;
    // dir is the way the car would drive, so for a move backwards the marker hangs over its rear
    // end.
    marker->setPosition(carCentre(c) + glm::vec3(0, kMarkerHeight, 0) + dir * ahead);
    marker->setRotation(facingRotation(dir));
}

void JamLotView::select(std::optional<int> car) {
    platform::GameObject* mark = selectionMark.get();
    if (!mark) return;
    mark->setActive(car.has_value() && board_);
    if (!car || !board_) return;
    const jam::Car& c = board_->cars[size_t(*car)];
    // Raised slightly, so that the mark does not lie in the same plane as the ground.
    mark->setPosition(carCentre(c) + glm::vec3(0, 0.02f, 0));
    mark->setRotation(facingRotation(direction(c.facing)));
    // facingRotation() points local Z along the car, so a 2-cell car gets a mark twice as long.
    mark->setLocalScale({1.0f, 1.0f, float(c.length)});
}

std::optional<int> JamLotView::pick(glm::vec2 screen, glm::vec2 screenSize,
                                    const jam::Lot& lot) const {
    const platform::CameraView* cam = camera.get();
    if (!cam || !board_) return std::nullopt;
    std::optional<int> best;
    float bestDist = 0;
    for (size_t k = 0; k < board_->cars.size(); ++k) {
        if (!lot.present(int(k))) continue;
        const jam::Car& c = board_->cars[k];
        for (int i = 0; i < c.length; ++i) {
            const glm::vec3 at = c.horizontal() ? cellCentre(float(c.x + i), float(c.y))
                                                : cellCentre(float(c.x), float(c.y + i));
            auto p = cam->project(at, screenSize);
            auto edge = cam->project(at + glm::vec3(cellSize / 2, 0, 0), screenSize);
            if (!p || !edge) continue;
            // The radius is 1.2 times half a cell as it appears on screen: a cell 60 pixels wide
            // gives 36. Neighbouring circles overlap, so the nearest centre wins. The cells are
            // the car's parked ones, even while it is being animated.
            const float d = glm::length(*p - screen), reach = glm::length(*edge - *p) * 1.2f;
            if (d <= reach && (!best || d < bestDist)) {
                best = int(k);
                bestDist = d;
            }
        }
    }
    return best;
}

jam::Way JamLotView::wayOf(int car, glm::vec2 delta, glm::vec2 screenSize) const {
    const platform::CameraView* cam = camera.get();
    if (!cam || !board_) return jam::Way::Forward;
    const jam::Car& c = board_->cars[size_t(car)];
    auto from = cam->project(carCentre(c), screenSize);
    // A second point one metre ahead of the centre gives the car's facing on the screen.
    auto to = cam->project(carCentre(c) + direction(c.facing), screenSize);
    if (!from || !to) return jam::Way::Forward;
    // Only the sign along the car matters. For a car pointing (40, 0) on screen, a drag of (-30,
    // 10) gives -1200 and so Back; a drag straight across gives 0 and counts as Forward.
    return glm::dot(*to - *from, delta) >= 0 ? jam::Way::Forward : jam::Way::Back;
}

}  // namespace parkline
