#include "parkingjam/JamLotView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"

namespace parkline {

namespace {

constexpr float kBumpOvershoot = 0.12f;  // metres into the blocker's space
constexpr float kExitRoadCells = 2.0f;   // beyond the lot edge before turning away
constexpr float kDriveAwayMetres = 40.0f;
constexpr float kMarkerHeight = 2.6f;

glm::quat facingRotation(const glm::vec3& dir) {
    return glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
}

}  // namespace

glm::vec3 JamLotView::cellCentre(float x, float y) const {
    const float w = board_ ? float(board_->width) : 1.0f, h = board_ ? float(board_->height) : 1.0f;
    return {(x - (w - 1) / 2) * cellSize, 0.0f, (y - (h - 1) / 2) * cellSize};
}

glm::vec3 JamLotView::carCentre(const jam::Car& c) const {
    const float along = (c.length - 1) / 2.0f;
    return c.horizontal() ? cellCentre(c.x + along, float(c.y))
                          : cellCentre(float(c.x), c.y + along);
}

glm::vec3 JamLotView::direction(jam::Facing f) const {
    const jam::Step s = jam::stepOf(f);
    return {float(s.dx), 0.0f, float(s.dy)};
}

void JamLotView::show(const jam::Board& board, int skin) {
    platform::Engine& e = engine();
    board_ = &board;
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
    dress(skin);
    frameCamera(board);
    for (size_t k = 0; k < board.cars.size(); ++k)
        place(int(k), carCentre(board.cars[k]));
    showHint(std::nullopt);
    select(std::nullopt);
}

void JamLotView::frameCamera(const jam::Board& board) const {
    platform::CameraView* cam = camera.get();
    if (!cam) return;
    const float extent = float(std::max(board.width, board.height)) * cellSize + 2 * exitRoadMetres;
    const float pitch = glm::radians(cameraPitchDegrees);
    const glm::vec3 look{0.0f, -std::sin(pitch), -std::cos(pitch)};
    // Aimed a little south of the middle: the lot sits between the top and
    // bottom button rows.
    const glm::vec3 aim{0.0f, 0.0f, extent * 0.07f};
    cam->object().setPosition(aim - look * extent * cameraDistancePerMetre);
    cam->object().setRotation(facingRotation(look));
}

void JamLotView::dress(int skin) {
    if (!board_) return;
    for (size_t k = 0; k < cars.size(); ++k) {
        platform::GameObject* car = cars[k].get();
        if (!car) continue;
        const auto old = car->children();
        for (const auto& child : old)
            engine().destroy(*child);
        if (buildCar) buildCar(*car, board_->cars[k], int(k), skin);
    }
}

void JamLotView::place(int car, const glm::vec3& at) const {
    platform::GameObject* o = cars[size_t(car)].get();
    if (!o) return;
    o->setLocalPosition(at);
    o->setLocalRotation(facingRotation(direction(board_->cars[size_t(car)].facing)));
}

void JamLotView::reset(const jam::Lot& lot) {
    anims_.clear();
    for (size_t k = 0; k < cars.size(); ++k) {
        place(int(k), carCentre(board_->cars[k]));
        if (auto* o = cars[k].get()) o->setActive(lot.present(int(k)));
    }
}

bool JamLotView::animating(int car) const {
    return std::any_of(anims_.begin(), anims_.end(), [car](const Anim& a) { return a.car == car; });
}

void JamLotView::animate(jam::Move move, const jam::MoveOutcome& outcome) {
    if (!board_ || move.car < 0 || move.car >= int(cars.size())) return;
    const jam::Car& c = board_->cars[size_t(move.car)];
    Anim a{move.car, outcome.leaves, carCentre(c), direction(jam::driveFacing(c, move.way)), 0};
    // A leaving car clears the lot, crosses the exit road and drives away.
    a.reach = outcome.leaves
                  ? (outcome.distance + c.length + kExitRoadCells) * cellSize + kDriveAwayMetres
                  : outcome.distance * cellSize + kBumpOvershoot;
    anims_.erase(std::remove_if(anims_.begin(), anims_.end(),
                                [&](const Anim& o) { return o.car == move.car; }),
                 anims_.end());
    anims_.push_back(a);
}

// Advances one animation; false once it is over.
bool JamLotView::step(Anim& a, float dt) const {
    const float speed = driveSpeed * cellSize;
    a.t += dt;
    platform::GameObject* o = cars[size_t(a.car)].get();
    if (!o) return false;
    if (a.leaves) {
        // Pulls away faster and faster.
        const float d = std::min(a.reach, speed * a.t + 0.5f * speed * a.t * a.t);
        o->setLocalPosition(a.home + a.dir * d);
        if (d < a.reach) return true;
        o->setActive(false);
        return false;
    }
    const float out = a.reach / speed;
    const float d = a.t < out ? speed * a.t : std::max(0.0f, a.reach - speed * (a.t - out));
    o->setLocalPosition(a.home + a.dir * d);
    return a.t < 2 * out;
}

void JamLotView::update() {
    const float dt = float(engine().clock().deltaTime());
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
    marker->setPosition(carCentre(c) + glm::vec3(0, kMarkerHeight, 0) + dir * (cellSize * 0.4f));
    marker->setRotation(facingRotation(dir));
}

void JamLotView::select(std::optional<int> car) {
    platform::GameObject* mark = selectionMark.get();
    if (!mark) return;
    mark->setActive(car.has_value() && board_);
    if (!car || !board_) return;
    const jam::Car& c = board_->cars[size_t(*car)];
    mark->setPosition(carCentre(c) + glm::vec3(0, 0.02f, 0));
    mark->setRotation(facingRotation(direction(c.facing)));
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
    auto to = cam->project(carCentre(c) + direction(c.facing), screenSize);
    if (!from || !to) return jam::Way::Forward;
    return glm::dot(*to - *from, delta) >= 0 ? jam::Way::Forward : jam::Way::Back;
}

}  // namespace parkline
