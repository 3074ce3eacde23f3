/*
 * Generates solvable boards by placing cars one at a time, each where at least one lane to the
 * edge is still clear. Driving the cars out in reverse order of placing therefore solves the lot,
 * as each finds its lane as open as when it was placed. Layout holds the taken cells and lane
 * counts that pickSpot() uses to prefer spots blocking earlier cars. Generator::board() retries
 * attempt() until a layout passes the checks and the solver, and levelList() calls it along a
 * rising schedule, then sorts by score.
 */
#include "parkingjam/puzzle/Generator.h"

#include <algorithm>
#include <cmath>

#include "parkingjam/puzzle/SeededRandom.h"
#include "parkingjam/puzzle/Solver.h"

namespace jam {

namespace {

constexpr int kTries = 24;       // fresh layouts per seed before giving up
constexpr int kPicks = 16;       // candidate spots weighed per car
constexpr int kVanPercent = 30;  // share of vans where one fits
constexpr int kSeedTries = 12;   // seeds per level of a list

uint64_t mix(uint64_t a, uint64_t b) {
    // Unsigned arithmetic wraps, so large inputs are fine, and the same pair gives the same seed.
    return SeededRandom(a * 0x100000001B3ull ^ (b + 0x9E3779B97F4A7C15ull)).next();
}

// The cell with the smallest x and y, as in Car; which end is the front is decided later, in
// attempt().
struct Spot {
    int x, y, length;
    bool horizontal;
};

// The lot as the generator fills it: which cells are taken, and how many
// placed cars' lanes run over each free cell.
class Layout {
public:
    Layout(int w, int h) : w_(w), h_(h), taken_(size_t(w * h), 0), lanes_(size_t(w * h), 0) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    bool taken(int x, int y) const { return taken_[idx(x, y)] != 0; }
    int lanes(int x, int y) const { return lanes_[idx(x, y)]; }

    bool fits(const Spot& s) const {
        for (int i = 0; i < s.length; ++i) {
            const int x = s.x + (s.horizontal ? i : 0), y = s.y + (s.horizontal ? 0 : i);
            // inside() has to come first, because taken() indexes without a range check.
            if (!inside(x, y) || taken(x, y)) return false;
        }
        return true;
    }
    // Whether the lane from the spot's end to the edge is clear, one way.
    bool clear(const Spot& s, int sign) const {
        const int dx = s.horizontal ? sign : 0, dy = s.horizontal ? 0 : sign;
        // Starts on the first cell beyond the spot: at x = 2 with length 3, sign 1 starts at 2 + 2
        // + 1 = 5 and sign -1 at 1. A spot touching the edge has no cells to test and counts as
        // clear.
        int x = s.x + (sign > 0 ? dx * (s.length - 1) : 0) + dx;
        int y = s.y + (sign > 0 ? dy * (s.length - 1) : 0) + dy;
        for (; inside(x, y); x += dx, y += dy)
            if (taken(x, y)) return false;
        return true;
    }
    void take(int x, int y) { taken_[idx(x, y)] = 1; }
    void place(const Spot& s) {
        for (int i = 0; i < s.length; ++i)
            take(s.x + (s.horizontal ? i : 0), s.y + (s.horizontal ? 0 : i));
        spots_.push_back(s);
        // Recounted from scratch, because a new car adds its own lanes and also cuts short those
        // that ran over its cells.
        countLanes();
    }
    // How many placed cars' lanes the spot would close.
    int blocking(const Spot& s) const {
        // Sums over cells, so a lane running lengthwise through the spot counts once for each
        // cell: counts of 2 and 1 give 3.
        int n = 0;
        for (int i = 0; i < s.length; ++i)
            n += lanes(s.x + (s.horizontal ? i : 0), s.y + (s.horizontal ? 0 : i));
        return n;
    }
    const std::vector<Spot>& spots() const { return spots_; }

private:
    size_t idx(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
    void countLanes() {
        std::fill(lanes_.begin(), lanes_.end(), 0);
        for (const Spot& s : spots_)
            for (int sign : {-1, 1}) {
                const int dx = s.horizontal ? sign : 0, dy = s.horizontal ? 0 : sign;
                int x = s.x + (sign > 0 ? dx * (s.length - 1) : 0) + dx;
                int y = s.y + (sign > 0 ? dy * (s.length - 1) : 0) + dy;
                // A lane ends before the first taken cell, whether or not it reaches the edge.
                for (; inside(x, y) && !taken(x, y); x += dx, y += dy)
                    ++lanes_[idx(x, y)];
            }
    }

    int w_, h_;
    std::vector<uint8_t> taken_;
    std::vector<int> lanes_;
    std::vector<Spot> spots_;
};

// Every free spot of that length with a clear lane one way or the other.
std::vector<Spot> openSpots(const Layout& lot, int w, int h, int length) {
    std::vector<Spot> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (bool horizontal : {true, false}) {
                const Spot s{x, y, length, horizontal};
                if (lot.fits(s) && (lot.clear(s, 1) || lot.clear(s, -1))) out.push_back(s);
            }
    return out;
}

std::optional<Spot> pickSpot(const Layout& lot, const GenParams& p, SeededRandom& rng) {
    std::vector<Spot> vans = openSpots(lot, p.width, p.height, 3);
    // The chance is drawn just when a van fits, so changing this condition shifts the later random
    // draws and the boards that seeds give.
    std::vector<Spot> spots = !vans.empty() && rng.chance(kVanPercent)
                                  ? std::move(vans)
                                  : openSpots(lot, p.width, p.height, 2);
    if (spots.empty()) return std::nullopt;
    const Spot* best = nullptr;
    // Below any possible count, so the first pick is accepted and best is set before it is read.
    // Ties keep the earlier pick.
    int bestBlocking = -1;
    for (int i = 0; i < kPicks; ++i) {
        const Spot& s = spots[static_cast<size_t>(rng.below(static_cast<int>(spots.size())))];
        if (const int b = lot.blocking(s); b > bestBlocking) {
            best = &s;
            bestBlocking = b;
        }
    }
    return *best;
}

// Obstacles must go in before the cars: take() does not recount lanes, and a later obstacle could
// close a lane that a placed car relies on.
std::optional<Board> attempt(const GenParams& p, SeededRandom& rng) {
    Layout lot(p.width, p.height);
    Board b;
    b.width = p.width;
    b.height = p.height;
    for (int i = 0; i < p.obstacles; ++i) {
        int x = rng.below(p.width), y = rng.below(p.height);
        if (lot.taken(x, y)) continue;  // fewer obstacles rather than a biased spot
        lot.take(x, y);
        b.obstacles.push_back({x, y, static_cast<ObstacleKind>(rng.below(3))});
    }
    for (int k = 0; k < p.cars; ++k) {
        auto spot = pickSpot(lot, p, rng);
        // One car without a spot abandons the whole layout; board() then tries a fresh one.
        if (!spot) return std::nullopt;
        lot.place(*spot);
    }
    for (const Spot& s : lot.spots()) {
        // Either facing keeps the lot solvable, since a car can move forward or back and so use
        // whichever lane was clear.
        const bool flip = rng.chance(50);
        const Facing f = s.horizontal ? (flip ? Facing::West : Facing::East)
                                      : (flip ? Facing::North : Facing::South);
        b.cars.push_back({s.x, s.y, s.length, f});
    }
    // Numbered in an order unrelated to the one they were placed in.
    for (size_t i = b.cars.size(); i > 1; --i)
        std::swap(b.cars[i - 1], b.cars[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    return b;
}

bool inRange(const GenParams& p) {
    const int things = p.cars + p.obstacles;
    auto side = [](int s) { return s >= Generator::kMinSide && s <= Generator::kMaxSide; };
    return side(p.width) && side(p.height) && p.cars >= 1 && p.obstacles >= 0 &&
           things >= Generator::kMinThings && things <= Generator::kMaxThings;
}

}  // namespace

std::optional<Board> Generator::board(const GenParams& p, uint64_t seed) {
    if (!inRange(p)) return std::nullopt;
    // One generator runs through all tries, so each continues the sequence instead of repeating
    // the last layout, while a given seed still leads to the same result.
    SeededRandom rng(seed);
    for (int t = 0; t < kTries; ++t) {
        auto b = attempt(p, rng);
        // Built to be solvable; kept only when the solver agrees.
        if (b && static_cast<int>(b->obstacles.size()) == p.obstacles && !b->check() &&
            Solver::depth(Lot(*b)) >= 0)
            return b;
    }
    return std::nullopt;
}

GenParams Generator::paramsOf(const Board& b) {
    return {b.width, b.height, static_cast<int>(b.cars.size()),
            static_cast<int>(b.obstacles.size())};
}

GenParams Generator::scheduled(int i, int count, uint64_t seed) {
    // Runs from 0 for the first level to 1 for the last; a list of one would divide by zero, so it
    // gets 0.
    const double p = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    SeededRandom rng(mix(seed, static_cast<uint64_t>(i)));
    GenParams g;
    // Halfway, at p = 0.5, the side is kMinSide + 2 (2.5 cut down) unless capped, with 2 obstacles
    // and 4 + 16 cars, give or take one.
    g.width = g.height = kMinSide + std::min(kMaxSide - kMinSide, static_cast<int>(p * 5.0));
    g.obstacles = static_cast<int>(std::lround(p * 4.0));
    g.cars = 4 + static_cast<int>(std::lround(p * 32.0)) + rng.below(3) - 1;
    // Uses the obstacle count, so it has to follow it; cars and obstacles together then stay
    // within the limits that inRange() tests.
    g.cars = std::clamp(g.cars, kMinThings - g.obstacles, kMaxThings - g.obstacles);
    return g;
}

// A level that fits with no seed or car count is left out, so the list can be shorter than count.
std::vector<GeneratedLevel> Generator::levelList(int count, uint64_t seed) {
    std::vector<GeneratedLevel> out;
    for (int i = 0; i < count; ++i) {
        GenParams p = scheduled(i, count, seed);
        std::optional<Board> b;
        uint64_t s = 0;
        // A crowded lot may not fill: other seeds first, then one car fewer.
        while (!b && p.cars + p.obstacles >= kMinThings) {
            // Stops as soon as a board is found, leaving s as the seed that made it; with
            // paramsOf() of the board, that seed generates it again.
            for (int t = 0; t < kSeedTries && !b; ++t) {
                s = mix(mix(seed, static_cast<uint64_t>(i)), static_cast<uint64_t>(t));
                b = board(p, s);
            }
            if (!b) --p.cars;
        }
        if (!b) continue;
        // Scored before the board is moved into the list.
        const double score = Solver::solve(*b).score();
        out.push_back({s, std::move(*b), score});
    }
    // Stable, so levels with equal scores keep their schedule order.
    std::stable_sort(out.begin(), out.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
        return a.score < b.score;
    });
    return out;
}

}  // namespace jam
