/*
 * Plays one level on its own board, logging each accepted move so that undo can reverse it: a
 * leave by putting the car back, a bump by lowering the count. solveAll sends the solver's order
 * through move, so its steps can be undone too.
 */
#include "parkingjam/puzzle/PuzzleSession.h"

#include "parkingjam/puzzle/Solver.h"

namespace jam {

// board_ is declared before lot_, so it is built first and the lot can keep a pointer to it.
PuzzleSession::PuzzleSession(Board board, StarRule stars)
    : board_(std::move(board)), lot_(board_), rule_(stars) {}

std::optional<MoveOutcome> PuzzleSession::move(Move m) {
    if (finished() || m.car < 0 || m.car >= static_cast<int>(board_.cars.size()) ||
        !lot_.present(m.car))
        return std::nullopt;
    const MoveOutcome out = lot_.outcome(m);
    if (out.leaves)
        lot_.remove(m.car);
    else
        ++bumps_;
    history_.push_back({m, out.leaves});
    return out;
}

bool PuzzleSession::undo() {
    // A skip removes cars without logging them, so the history no longer matches the lot; only
    // restart leads back.
    if (history_.empty() || skipped_) return false;
    const Done d = history_.back();
    history_.pop_back();
    if (d.left)
        lot_.restore(d.move.car);
    else
        --bumps_;
    return true;
}

void PuzzleSession::restart() {
    history_.clear();
    for (int k = 0; k < static_cast<int>(board_.cars.size()); ++k)
        lot_.restore(k);
    bumps_ = 0;
    skipped_ = false;
}

void PuzzleSession::skip() {
    for (int k = 0; k < static_cast<int>(board_.cars.size()); ++k)
        lot_.remove(k);
    skipped_ = true;
}

std::optional<Move> PuzzleSession::hint() const {
    if (finished()) return std::nullopt;
    const Solution s = Solver::solve(lot_);
    if (!s.solvable || s.order.empty()) return std::nullopt;
    return s.order.front();
}

void PuzzleSession::solveAll() {
    for (const Move& m : Solver::solve(lot_).order)
        move(m);
}

int PuzzleSession::stars() const {
    if (!finished() || skipped_) return 0;
    if (bumps_ <= rule_.threeStarBumps) return 3;
    return bumps_ <= rule_.twoStarBumps ? 2 : 1;
}

}  // namespace jam
