/*
 * Turns facings and obstacle kinds into grid steps and names and back, and checks that a layout is
 * playable. The enum values serve directly as indexes into the tables, so table order and enum
 * order must change together. Board::check() marks each obstacle and car cell in one owner grid
 * and returns a message for the first conflict it meets.
 */
#include "parkingjam/puzzle/Board.h"

#include <array>

namespace jam {

namespace {

constexpr std::array<const char*, 4> kFacingNames = {"N", "E", "S", "W"};
constexpr std::array<const char*, 3> kObstacleNames = {"bollard", "planter", "kiosk"};

// The enum value whose name (by index) is `name`.
template <class E, size_t N>
std::optional<E> byName(const std::array<const char*, N>& names, const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    // The match is exact, including case; an unknown name gives nothing rather than a default.
    return std::nullopt;
}

// Appended piece by piece: GCC 12 at -O3 mistakes `"(" + std::to_string(x)`
// for an overlapping copy (-Wrestrict).
std::string cellText(int x, int y) {
    std::string out(1, '(');
    out += std::to_string(x);
    out += ", ";
    out += std::to_string(y);
    out += ')';
    return out;
}

}  // namespace

// The span is half open: a horizontal car at x = 2 of length 3 covers columns 2, 3 and 4.
bool Car::covers(int cx, int cy) const {
    if (horizontal()) return cy == y && cx >= x && cx < x + length;
    return cx == x && cy >= y && cy < y + length;
}

Step stepOf(Facing f) {
    // Rows grow to the south, so North is the step with dy = -1.
    constexpr std::array<Step, 4> steps = {Step{0, -1}, Step{1, 0}, Step{0, 1}, Step{-1, 0}};
    return steps[static_cast<size_t>(f)];
}

Facing driveFacing(const Car& car, Way way) {
    if (way == Way::Forward) return car.facing;
    // Opposite facings lie two apart in the enum: West is 3, and (3 + 2) % 4 = 1 is East.
    return static_cast<Facing>((static_cast<int>(car.facing) + 2) % 4);
}

const char* facingName(Facing f) {
    return kFacingNames[static_cast<size_t>(f)];
}

std::optional<Facing> facingFromName(const std::string& name) {
    return byName<Facing>(kFacingNames, name);
}

const char* obstacleName(ObstacleKind k) {
    return kObstacleNames[static_cast<size_t>(k)];
}

std::optional<ObstacleKind> obstacleFromName(const std::string& name) {
    return byName<ObstacleKind>(kObstacleNames, name);
}

std::optional<std::string> Board::check() const {
    // Must come first, as the owner grid is sized from width times height.
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide)
        return "the lot must be " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
               " cells on each side, got " + std::to_string(width) + "x" + std::to_string(height);
    // Who stands on each cell: -1 nobody, 0.. a car, -2 - k obstacle k.
    std::vector<int> owner(static_cast<size_t>(width * height), -1);
    // Undoes the owner code: obstacle 1 is stored as -3, and -2 - (-3) gives 1 again.
    auto describe = [](int who) {
        return who >= 0 ? "car " + std::to_string(who) : "obstacle " + std::to_string(-2 - who);
    };
    auto claim = [&](int x, int y, int who) -> std::optional<std::string> {
        // Tested before the cell is looked up, since an outside position would index the wrong
        // cell or run past the grid.
        if (!inside(x, y)) return describe(who) + " is off the board at " + cellText(x, y);
        int& cell = owner[static_cast<size_t>(y * width + x)];
        if (cell != -1)
            return describe(who) + " overlaps " + describe(cell) + " at " + cellText(x, y);
        cell = who;
        return std::nullopt;
    };
    // Obstacles claim first, so a car standing on one is reported as the car overlapping the
    // obstacle.
    for (size_t k = 0; k < obstacles.size(); ++k)
        if (auto e = claim(obstacles[k].x, obstacles[k].y, -2 - static_cast<int>(k))) return e;
    for (size_t k = 0; k < cars.size(); ++k) {
        const Car& c = cars[k];
        if (c.length != 2 && c.length != 3)
            return "car " + std::to_string(k) + " is " + std::to_string(c.length) +
                   " cells long (cars are 2, vans 3)";
        const int dx = c.horizontal() ? 1 : 0, dy = c.horizontal() ? 0 : 1;
        for (int i = 0; i < c.length; ++i)
            if (auto e = claim(c.x + dx * i, c.y + dy * i, static_cast<int>(k))) return e;
    }
    return std::nullopt;
}

}  // namespace jam
