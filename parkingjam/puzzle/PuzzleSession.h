// One level being played: moves, bumps, undo any number of steps back (bumps
// included), restart, skip, hints and the star rating.
#pragma once

#include <optional>
#include <vector>

#include "parkingjam/puzzle/Lot.h"

namespace jam {

struct StarRule {
    // Most bumps for three and for two stars; any more earn one.
    int threeStarBumps = 0;
    int twoStarBumps = 2;
};

class PuzzleSession {
public:
    explicit PuzzleSession(Board board, StarRule stars = {});
    // The lot refers to the session's own board.
    PuzzleSession(const PuzzleSession&) = delete;
    PuzzleSession& operator=(const PuzzleSession&) = delete;

    const Board& board() const { return board_; }
    const Lot& lot() const { return lot_; }

    // Drives the car; nothing when it is not in the lot (or no such car) or
    // the level is over.
    std::optional<MoveOutcome> move(Move m);
    // Takes back the last move (a leave or a bump). False when none is left.
    bool undo();
    // Back to the level's first board.
    void restart();
    // Finishes the level as solved: every car leaves, no stars.
    void skip();
    // The first move of an optimal order from the current lot.
    std::optional<Move> hint() const;
    // Clears the lot at once, every car leaving in an optimal order.
    void solveAll();

    int carsLeft() const { return lot_.carsLeft(); }
    int bumps() const { return bumps_; }
    int moves() const { return static_cast<int>(history_.size()); }
    bool finished() const { return lot_.carsLeft() == 0; }
    bool skipped() const { return skipped_; }
    // 3, 2 or 1 by bumps once solved; 0 while playing or after a skip.
    int stars() const;

private:
    struct Done {
        Move move;
        bool left;
    };

    Board board_;
    Lot lot_;
    StarRule rule_;
    std::vector<Done> history_;
    int bumps_ = 0;
    bool skipped_ = false;
};

}  // namespace jam
