/*
 * Checks the puzzle rules from single moves and undo through the solver's numbers and the
 * session's hints and stars to generated boards. Boards come from letter pictures, where A is car
 * 0 and B car 1, or from seeded draws, so a failing case repeats exactly. A session plays moves on
 * a lot it changes, while the solver works out an order from a board or from that current lot. The
 * solver's answers are held against hand-counted tables, replayed through a session and compared
 * with a breadth-first search.
 */
#include <gtest/gtest.h>

#include <map>
#include <queue>

#include "AsciiBoard.h"
#include "parkingjam/puzzle/Generator.h"
#include "parkingjam/puzzle/PuzzleSession.h"
#include "parkingjam/puzzle/SeededRandom.h"
#include "parkingjam/puzzle/Solver.h"

namespace {

using jam::Board;
using jam::Move;
using jam::MoveOutcome;
using jam::Way;

TEST(PuzzleMove, ClearLaneLeavesBlockedOneBumpsAndReturns) {
    // A's forward lane is clear; its back lane runs into the bollard. B is
    // blocked both ways: by A to the north, by the planter's row to the south.
    Board b = asciiBoard({
        "#.AA.",
        "...B.",
        "...B.",
        "...#.",
    });
    jam::PuzzleSession s(b);
    struct Case {
        Move move;
        bool leaves;
        int distance, blocker;
    };
    // The cases share one session, so their order matters. The distance counts free cells before
    // the blocker or the edge: A backs up 1 cell to the bollard, B cannot move at all. Once A has
    // left by its 1 free cell, B's back lane has 1 free cell too and B leaves the same way that
    // was blocked by car 0 before.
    const Case cases[] = {
        {{0, Way::Back}, false, 1, MoveOutcome::kObstacle},
        {{1, Way::Forward}, false, 0, MoveOutcome::kObstacle},
        {{1, Way::Back}, false, 0, 0},
        {{0, Way::Forward}, true, 1, MoveOutcome::kNothing},
        {{1, Way::Back}, true, 1, MoveOutcome::kNothing},
    };
    int bumps = 0;
    for (const Case& c : cases) {
        // This must be a copy taken before the move, since the session changes its lot in place.
        const auto presence = s.lot().presence();
        auto out = s.move(c.move);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->leaves, c.leaves) << "car " << c.move.car;
        EXPECT_EQ(out->distance, c.distance) << "car " << c.move.car;
        EXPECT_EQ(out->blocker, c.blocker) << "car " << c.move.car;
        if (!c.leaves) {
            ++bumps;
            EXPECT_EQ(s.lot().presence(), presence) << "a bump changed the lot";
        }
        EXPECT_EQ(s.lot().present(c.move.car), !c.leaves);
    }
    EXPECT_EQ(s.bumps(), bumps);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.move({0, Way::Forward})) << "a car that left cannot move";
}

TEST(PuzzleUndo, RestoresTheBoardExactlyStepByStep) {
    auto board = jam::Generator::board({8, 8, 16, 2}, 77);
    ASSERT_TRUE(board);
    jam::PuzzleSession s(*board);
    jam::SeededRandom rng(5);
    struct Snapshot {
        std::vector<bool> presence;
        int bumps;
    };
    std::vector<Snapshot> before;
    // Random play cannot get stuck on a solvable board: a bump changes nothing and a car that
    // leaves only frees lanes, so the walk goes on until the lot is empty.
    while (!s.finished()) {
        // Braces evaluate their parts from left to right, so the car is drawn before the way and
        // the seed gives one fixed walk.
        const Move m{rng.below(int(board->cars.size())), rng.chance(50) ? Way::Forward : Way::Back};
        if (!s.lot().present(m.car)) continue;
        // Taken before the move and only for moves that are played, so each snapshot matches
        // exactly one undo, last one first.
        before.push_back({s.lot().presence(), s.bumps()});
        ASSERT_TRUE(s.move(m));
    }
    ASSERT_GT(s.bumps(), 0) << "the walk should include bumps";
    while (!before.empty()) {
        ASSERT_TRUE(s.undo());
        EXPECT_EQ(s.lot().presence(), before.back().presence);
        EXPECT_EQ(s.bumps(), before.back().bumps);
        before.pop_back();
    }
    EXPECT_FALSE(s.undo());
    EXPECT_EQ(s.carsLeft(), int(board->cars.size()));
    // The lot's lanes are back too: the solver sees the first board.
    EXPECT_EQ(jam::Solver::solve(s.lot()).order, jam::Solver::solve(*board).order);
}

// Expected solver results for one picture. depth counts the rounds in which cars come free,
// freeAtStep the cars able to leave before each move, and temptingBumps adds up, over those steps,
// the blocked ways of the cars still in the lot. For a lot that cannot be cleared the numbers are
// 0 and the list is empty.
struct Known {
    const char* name;
    std::vector<std::string> rows;
    bool solvable;
    int minMoves, depth;
    std::vector<int> freeAtStep;
    int temptingBumps;
};

TEST(PuzzleSolver, MinimumAndMeasuresOfHandMadeBoards) {
    // In "three rounds" C and D are free at first, B once C has left, and A once B has left: depth
    // 3 and free counts 2, 2, 2, 1. The blocked ways in the order C, B, A, D are 5, 4, 2 and 1,
    // which makes 12 tempting bumps.
    const Known table[] = {
        {"one free car", {"AA..", "...."}, true, 1, 1, {1}, 0},
        {"one way out", {"#AA.", "...."}, true, 1, 1, {1}, 1},
        {"blocked by a van", {"#AAB", "...B", "...B"}, true, 2, 2, {1, 1}, 3},
        {"three rounds", {"..CC.", "#AAB.", "...B.", "..DD#"}, true, 4, 3, {2, 2, 2, 1}, 12},
        {"boxed by bollards", {"#AA#", "...."}, false, 0, 0, {}, 0},
        {"two cars hold each other", {"#AABB#", "......"}, false, 0, 0, {}, 0},
    };
    for (const Known& k : table) {
        SCOPED_TRACE(k.name);
        const Board b = asciiBoard(k.rows);
        ASSERT_FALSE(b.check()) << *b.check();
        const jam::Solution s = jam::Solver::solve(b);
        EXPECT_EQ(s.solvable, k.solvable);
        EXPECT_EQ(s.minMoves, k.minMoves);
        EXPECT_EQ(s.depth, k.depth);
        EXPECT_EQ(s.freeAtStep, k.freeAtStep);
        EXPECT_EQ(s.temptingBumps, k.temptingBumps);
        EXPECT_EQ(s.stuck.empty(), k.solvable);
        // The order clears the lot without a single bump.
        jam::PuzzleSession play(b);
        for (const Move& m : s.order)
            EXPECT_TRUE(play.move(m)->leaves);
        EXPECT_EQ(play.finished(), k.solvable);
    }
}

// Fewest moves to clear the lot by trying every move from every reachable
// lot (bumps included), or -1.
int exhaustiveMinimum(const Board& b) {
    const int n = int(b.cars.size());
    // Bit j is set while car j is in the lot, so 9 cars start as 511 and there are at most 512
    // states. The shift needs fewer than 32 cars.
    const uint32_t all = (1u << n) - 1;
    std::map<uint32_t, int> dist{{all, 0}};
    std::queue<uint32_t> open;
    open.push(all);
    while (!open.empty()) {
        const uint32_t present = open.front();
        open.pop();
        // The queue hands out lots in order of distance, so the first empty one has the fewest
        // moves. A board without cars returns 0 at once.
        if (present == 0) return dist[present];
        for (int k = 0; k < n; ++k)
            for (Way w : {Way::Forward, Way::Back}) {
                jam::Lot lot(b);
                for (int j = 0; j < n; ++j)
                    if (!(present >> j & 1u)) lot.remove(j);
                if (!lot.present(k)) continue;
                // A bump leaves the mask as it was; emplace below then finds it already known and
                // does not queue it again.
                if (lot.outcome({k, w}).leaves) lot.remove(k);
                uint32_t next = 0;
                for (int j = 0; j < n; ++j)
                    next |= uint32_t(lot.present(j)) << j;
                if (dist.emplace(next, dist[present] + 1).second) open.push(next);
            }
    }
    return -1;
}

// Random crowded little lots, solvable or not.
Board randomLot(jam::SeededRandom& rng) {
    Board b;
    b.width = b.height = 5;
    for (int i = 0; i < 5; ++i)
        b.obstacles.push_back({rng.below(5), rng.below(5), jam::ObstacleKind::Planter});
    for (int i = 0; i < 40 && b.cars.size() < 9; ++i) {
        // Each car is tried on a copy and kept only if the board still passes its check. At most
        // 40 tries are made for at most 9 cars of length 2 or 3, so a crowded lot may end with
        // fewer.
        Board t = b;
        t.cars.push_back(
            {rng.below(5), rng.below(5), 2 + rng.below(2), static_cast<jam::Facing>(rng.below(4))});
        if (!t.check()) b = t;
    }
    return b;
}

TEST(PuzzleSolver, AgreesWithExhaustiveSearch) {
    jam::SeededRandom rng(2024);
    int solvable = 0, unsolvable = 0;
    for (int i = 0; i < 300; ++i) {
        Board b = randomLot(rng);
        if (b.check()) continue;  // obstacles drawn on one cell
        const jam::Solution s = jam::Solver::solve(b);
        const int best = exhaustiveMinimum(b);
        EXPECT_EQ(s.solvable, best >= 0) << "lot " << i;
        if (best >= 0) {
            EXPECT_EQ(s.minMoves, best) << "lot " << i;
        }
        (s.solvable ? solvable : unsolvable)++;
    }
    // Guards the comparison itself: if the draws gave nearly all lots of one kind, agreement on
    // the other would mean little.
    EXPECT_GT(solvable, 20);
    EXPECT_GT(unsolvable, 20);
}

TEST(PuzzleSession, HintsStarsSkipAndRestart) {
    const Board b = asciiBoard({"..CC.", "#AAB.", "...B.", "..DD#"});
    jam::PuzzleSession s(b);
    // C is car 2 and has a clear lane, whereas A waits for B, and B for C or D.
    EXPECT_EQ(s.hint(), (Move{2, Way::Forward}));
    s.move({0, Way::Forward});  // a bump: B is in the way
    s.move({3, Way::Back});     // D leaves
    // The hint follows the current lot: B can go south now.
    EXPECT_EQ(s.hint(), (Move{1, Way::Forward}));
    s.move({1, Way::Back});  // a bump: C is in the way
    // Clears what is left without adding bumps, so the count stays at the two made by hand: two
    // bumps give 2 stars, and the clean run after the restart gives 3.
    s.solveAll();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.bumps(), 2);
    EXPECT_EQ(s.stars(), 2);
    EXPECT_FALSE(s.hint());

    s.restart();
    EXPECT_EQ(s.carsLeft(), 4);
    EXPECT_EQ(s.bumps(), 0);
    s.solveAll();
    EXPECT_EQ(s.stars(), 3);

    s.restart();
    s.move({0, Way::Forward});
    // Skipping finishes the level with 0 stars whatever was played before, and closes the undo
    // history until a restart.
    s.skip();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(s.skipped());
    EXPECT_EQ(s.stars(), 0);
    EXPECT_FALSE(s.undo()) << "a skipped level is over";
    s.restart();
    EXPECT_FALSE(s.skipped());
    EXPECT_EQ(s.carsLeft(), 4);
}

TEST(PuzzleGenerator, SameSeedSameBoardAndAlwaysSolvable) {
    const jam::GenParams sizes[] = {{6, 6, 4, 0}, {7, 7, 10, 1}, {8, 8, 18, 2}, {10, 10, 32, 4}};
    for (const auto& p : sizes) {
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            auto a = jam::Generator::board(p, seed);
            ASSERT_TRUE(a) << p.width << "x" << p.height << " cars " << p.cars;
            // The parameters read back from the board must equal the request, so the generator may
            // not quietly place fewer cars than asked.
            EXPECT_EQ(jam::Generator::paramsOf(*a), p);
            EXPECT_EQ(a, jam::Generator::board(p, seed));
            EXPECT_TRUE(jam::Solver::solve(*a).solvable);
        }
    }
    // Each request breaks one limit: a width of 5, then 38 + 3 = 41 things, then 2 + 1 = 3 things.
    // The generator answers with an empty result.
    EXPECT_FALSE(jam::Generator::board({5, 6, 4, 0}, 1)) << "below the smallest lot";
    EXPECT_FALSE(jam::Generator::board({10, 10, 38, 3}, 1)) << "more than 40 things";
    EXPECT_FALSE(jam::Generator::board({6, 6, 2, 1}, 1)) << "fewer than 4 things";
}

}  // namespace
