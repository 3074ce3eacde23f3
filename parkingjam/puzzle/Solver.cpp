/*
 * Clears a lot by repeatedly taking out cars that have a free lane, working on copies. depth does
 * it in whole rounds and tells whether the lot can be cleared; solve runs that first, then goes
 * through it one car at a time to record the order and the counts that score turns into a
 * difficulty.
 */
#include "parkingjam/puzzle/Solver.h"

#include <algorithm>

namespace jam {

namespace {

// The first way out of the lot for the car, if any.
bool wayOut(const Lot& lot, int car, Way& way) {
    for (Way w : {Way::Forward, Way::Back})
        if (lot.free(car, w)) {
            way = w;
            return true;
        }
    return false;
}

}  // namespace

int Solver::depth(Lot lot, std::vector<int>* stuck) {
    const int n = static_cast<int>(lot.board().cars.size());
    int rounds = 0;
    std::vector<int> leaving;
    while (lot.carsLeft() > 0) {
        leaving.clear();
        Way w;
        for (int k = 0; k < n; ++k)
            if (lot.present(k) && wayOut(lot, k, w)) leaving.push_back(k);
        if (leaving.empty()) break;
        // Cars leave only after the whole scan. Removing them during it would let a car freed by a
        // lower-numbered one join the same round: car 0 boxing in car 1 would take one round
        // instead of two.
        for (int k : leaving)
            lot.remove(k);
        ++rounds;
    }
    if (stuck)
        for (int k = 0; k < n; ++k)
            if (lot.present(k)) stuck->push_back(k);
    return lot.carsLeft() == 0 ? rounds : -1;
}

Solution Solver::solve(const Board& board) {
    return solve(Lot(board));
}

Solution Solver::solve(const Lot& start) {
    Solution s;
    const int d = depth(start, &s.stuck);
    if (d < 0) return s;
    s.solvable = true;
    s.depth = d;
    Lot lot = start;
    const int n = static_cast<int>(lot.board().cars.size());
    while (lot.carsLeft() > 0) {
        int freeCars = 0, freeMoves = 0;
        Move first{-1, Way::Forward};
        for (int k = 0; k < n; ++k) {
            if (!lot.present(k)) continue;
            const bool fwd = lot.free(k, Way::Forward), back = lot.free(k, Way::Back);
            freeMoves += int(fwd) + int(back);
            if (!fwd && !back) continue;
            ++freeCars;
            // depth has shown that the lot can be cleared, so some car is free at each step and
            // first.car is a real index by the removal below.
            if (first.car < 0) first = {k, fwd ? Way::Forward : Way::Back};
        }
        s.freeAtStep.push_back(freeCars);
        // Each car left has two moves: with 3 cars and 2 free moves, 6 - 2 = 4 would bump.
        s.bumpsAtStep.push_back(2 * lot.carsLeft() - freeMoves);
        s.temptingBumps += s.bumpsAtStep.back();
        s.order.push_back(first);
        lot.remove(first.car);
    }
    s.minMoves = static_cast<int>(s.order.size());
    return s;
}

double Solution::score() const {
    if (!solvable || order.empty()) return 0;
    const size_t n = order.size();
    double freeShare = 0, bumpShare = 0;
    for (size_t i = 0; i < n; ++i) {
        // One car leaves per step, so n - i are left before step i. A lone car with one way
        // blocked has freeShare 1 and bumpShare 1/2, and scores 1 + 0 + 0 + 5 = 6.
        const double remaining = static_cast<double>(n - i);
        freeShare += freeAtStep[i] / remaining;
        bumpShare += bumpsAtStep[i] / (2 * remaining);
    }
    freeShare /= static_cast<double>(n);
    bumpShare /= static_cast<double>(n);
    return static_cast<double>(n) + 3.0 * (depth - 1) + 10.0 * (1.0 - freeShare) + 10.0 * bumpShare;
}

}  // namespace jam
