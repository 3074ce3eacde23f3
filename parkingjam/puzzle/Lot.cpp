/*
 * Keeps a grid with one int per cell, so a move is judged by scanning from the car to the first
 * occupied cell or the edge. Removing and restoring a car repaint its cells and update its
 * presence flag and the count together. The lot holds only a pointer to the board, which must
 * outlive it.
 */
#include "parkingjam/puzzle/Lot.h"

namespace jam {

namespace {
constexpr int kEmpty = -1;
}

Lot::Lot(const Board& board)
    : board_(&board),
      cells_(static_cast<size_t>(board.width * board.height), kEmpty),
      present_(board.cars.size(), true),
      left_(static_cast<int>(board.cars.size())) {
    for (const Obstacle& o : board.obstacles)
        if (board.inside(o.x, o.y)) cell(o.x, o.y) = MoveOutcome::kObstacle;
    for (size_t k = 0; k < board.cars.size(); ++k)
        paint(static_cast<int>(k), static_cast<int>(k));
}

void Lot::paint(int car, int who) {
    const Car& c = board_->cars[static_cast<size_t>(car)];
    const int dx = c.horizontal() ? 1 : 0, dy = c.horizontal() ? 0 : 1;
    for (int i = 0; i < c.length; ++i)
        if (board_->inside(c.x + dx * i, c.y + dy * i)) cell(c.x + dx * i, c.y + dy * i) = who;
}

MoveOutcome Lot::outcome(Move m) const {
    const Car& c = board_->cars[static_cast<size_t>(m.car)];
    const Step s = stepOf(driveFacing(c, m.way));
    // The cell just past the car's end in that direction.
    const bool ahead = s.dx > 0 || s.dy > 0;
    // A car lying along x from 2 with length 3 starts its scan at 2 + 2 + 1 = 5 when driving
    // right, and at 2 - 1 = 1 when driving left.
    int x = c.x + (ahead && c.horizontal() ? c.length - 1 : 0) + s.dx;
    int y = c.y + (ahead && !c.horizontal() ? c.length - 1 : 0) + s.dy;
    MoveOutcome out;
    for (; board_->inside(x, y); x += s.dx, y += s.dy, ++out.distance) {
        const int who = cell(x, y);
        if (who != kEmpty) {
            out.blocker = who;
            return out;
        }
    }
    out.leaves = true;
    return out;
}

void Lot::remove(int car) {
    // Without this check a second call would lower the count twice for one car.
    if (!present(car)) return;
    paint(car, kEmpty);
    present_[static_cast<size_t>(car)] = false;
    --left_;
}

void Lot::restore(int car) {
    if (present(car)) return;
    paint(car, car);
    present_[static_cast<size_t>(car)] = true;
    ++left_;
}

}  // namespace jam
