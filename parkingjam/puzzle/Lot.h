// The rule of play on a board: which cars are still in the lot, and where a
// move takes a car. A car whose lane to the edge is clear leaves; otherwise
// it drives up to the first car or obstacle, bumps it and returns to its
// place, so a bump never changes the lot.
#pragma once

#include <vector>

#include "parkingjam/puzzle/Board.h"

namespace jam {

struct MoveOutcome {
    bool leaves = false;
    // Free cells driven before the edge (leaving) or before the blocker.
    int distance = 0;
    // What was bumped: a car index, kObstacle, or kNothing when it left.
    int blocker = kNothing;
    static constexpr int kNothing = -1;
    static constexpr int kObstacle = -2;
};

class Lot {
public:
    explicit Lot(const Board& board);

    const Board& board() const { return *board_; }
    bool present(int car) const { return present_[static_cast<size_t>(car)]; }
    int carsLeft() const { return left_; }
    // Where the move would take the car; the lot is not changed. The car
    // must be present.
    MoveOutcome outcome(Move m) const;
    bool free(int car, Way way) const { return outcome({car, way}).leaves; }
    // Takes the car out of the lot / puts it back on its cells.
    void remove(int car);
    void restore(int car);
    const std::vector<bool>& presence() const { return present_; }

private:
    int& cell(int x, int y) { return cells_[static_cast<size_t>(y * board_->width + x)]; }
    int cell(int x, int y) const { return cells_[static_cast<size_t>(y * board_->width + x)]; }
    void paint(int car, int who);

    const Board* board_;
    std::vector<int> cells_;  // -1 empty, -2 obstacle, k car
    std::vector<bool> present_;
    int left_ = 0;
};

}  // namespace jam
