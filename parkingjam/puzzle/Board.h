// A car park seen from above: a grid of cells, cars 2 or 3 cells long that
// face along a row or a column, and fixed one-cell obstacles. Plain data;
// the rules of play live in Lot, the checks in check().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jam {

// Columns grow to the east (x), rows to the south (y).
enum class Facing : uint8_t { North, East, South, West };

// A move drives the car along its facing (Forward) or the other way (Back).
enum class Way : uint8_t { Forward, Back };

struct Car {
    int x = 0, y = 0;  // the cell with the smallest x and y the car covers
    int length = 2;    // 2 a car, 3 a van
    Facing facing = Facing::East;

    bool horizontal() const { return facing == Facing::East || facing == Facing::West; }
    bool covers(int cx, int cy) const;
    bool operator==(const Car&) const = default;
};

enum class ObstacleKind : uint8_t { Bollard, Planter, Kiosk };

struct Obstacle {
    int x = 0, y = 0;
    ObstacleKind kind = ObstacleKind::Bollard;
    bool operator==(const Obstacle&) const = default;
};

// (car, way): the one kind of move there is.
struct Move {
    int car = 0;
    Way way = Way::Forward;
    bool operator==(const Move&) const = default;
};

class Board {
public:
    static constexpr int kMinSide = 2;
    static constexpr int kMaxSide = 16;

    int width = 6;
    int height = 6;
    std::vector<Car> cars;
    std::vector<Obstacle> obstacles;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The first thing wrong with the board as a playable layout (size, a car
    // off the board or of a bad length, two things on one cell), or nothing.
    std::optional<std::string> check() const;

    bool operator==(const Board&) const = default;
};

// Cell step of a facing, and the facing a move drives in.
struct Step {
    int dx = 0, dy = 0;
};
Step stepOf(Facing f);
Facing driveFacing(const Car& car, Way way);
const char* facingName(Facing f);
std::optional<Facing> facingFromName(const std::string& name);
const char* obstacleName(ObstacleKind k);
std::optional<ObstacleKind> obstacleFromName(const std::string& name);

}  // namespace jam
