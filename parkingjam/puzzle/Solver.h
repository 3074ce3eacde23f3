// Solves a lot. Bumps never change the lot and leaving only ever frees
// lanes, so a car that can leave stays able to leave: taking any free car
// out, again and again, clears every lot that can be cleared. A lot is
// solvable exactly when this clears it, the fewest moves are one per car,
// and the order it takes is optimal. Cost: cars^2 lane scans.
#pragma once

#include <vector>

#include "parkingjam/puzzle/Lot.h"

namespace jam {

struct Solution {
    bool solvable = false;
    // An optimal order: at each step the lowest-numbered car that can leave,
    // forward when both ways are clear.
    std::vector<Move> order;
    // Fewest moves that clear the lot (the cars in it); 0 when unsolvable.
    int minMoves = 0;
    // Rounds of "every car free now leaves" it takes to clear the lot.
    int depth = 0;
    // Before each step of `order`: cars that could leave, and moves that
    // would bump (the tempting wrong ones).
    std::vector<int> freeAtStep;
    std::vector<int> bumpsAtStep;
    // Sum of bumpsAtStep.
    int temptingBumps = 0;
    // Cars that can never leave (unsolvable lots).
    std::vector<int> stuck;

    // The difficulty score levels are ordered by: more cars, deeper
    // blocking, fewer free cars per step and more tempting bumps rate higher.
    double score() const;
};

class Solver {
public:
    static Solution solve(const Board& board);
    // From the cars still in `lot`.
    static Solution solve(const Lot& lot);
    // Only whether it can be cleared and in how many rounds (the cheap part).
    static int depth(Lot lot, std::vector<int>* stuck = nullptr);
};

}  // namespace jam
