// Makes lots from a seed. Cars are placed in the reverse of an order they
// can leave in: each new car gets a clear lane past the ones already placed,
// and prefers cells in those cars' lanes so that it blocks them. A board is
// kept only when the solver proves it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "parkingjam/puzzle/Board.h"

namespace jam {

struct GenParams {
    int width = 6, height = 6;
    int cars = 4;
    int obstacles = 0;
    bool operator==(const GenParams&) const = default;
};

struct GeneratedLevel {
    uint64_t seed = 0;
    Board board;
    double score = 0;
};

class Generator {
public:
    static constexpr int kMinSide = 6, kMaxSide = 10;
    static constexpr int kMinThings = 4, kMaxThings = 40;  // cars plus obstacles

    // The same params and seed give the same board. Nothing when the params
    // are out of range or no solvable board was found in a bounded number of
    // tries.
    static std::optional<Board> board(const GenParams& p, uint64_t seed);
    // The params a board was made with (its size and counts).
    static GenParams paramsOf(const Board& b);
    // `count` levels from `seed`, ordered by difficulty score (rising).
    static std::vector<GeneratedLevel> levelList(int count, uint64_t seed);
    // The params of level i of a list of `count`: lot size and fill grow with i.
    static GenParams scheduled(int i, int count, uint64_t seed);
};

}  // namespace jam
