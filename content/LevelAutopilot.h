// A driver for the running level, for the level checks: it follows the path
// points, then parks in each bay in turn, using only the player's driving
// controls.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/BayManoeuvre.h"

namespace platform {
class Engine;
class GameObject;
class VehicleController;
}  // namespace platform

namespace parkline {

class GameplayManager;
class MechanismWatch;

// Steers along the route with pure pursuit and, among a fan of constant-lock
// arcs, takes the one nearest that steer that keeps the car's footprint clear
// of every solid prop; with no clear arc ahead it backs up on opposite lock.
class LevelAutopilot {
public:
    // Reads the route (path points and bays) and the solid props of the level
    // `gm` is running; the car must already be spawned.
    LevelAutopilot(platform::Engine& engine, GameplayManager& gm);
    ~LevelAutopilot();

    // Sets the controls for the next frame from the car's current state.
    void steer();
    // Lets go of every control.
    void release();

    // Where the car is on its route, for failure messages.
    std::string describe() const;
    // Metres of the route it drives, bays included.
    float routeLength() const {
        return (length_.empty() ? 0.0f : length_.back()) + manoeuvreMetres_;
    }
    // Metres between the car's footprint and the nearest solid prop now.
    float clearance() const;
    // The car as read from the level: width, length and the radius of its
    // middle's circle at full lock.
    float carWidth() const { return footprint_.x; }
    float carLength() const { return footprint_.y; }
    float turnRadius() const;

    // A vehicle's footprint (width, length), wheelbase and full lock (radians),
    // read from its solid box and its controller's wheels.
    struct Shape {
        glm::vec2 footprint{1.9f, 4.3f};
        float wheelbase = 3.2f;
        float lock = 0.7f;
        float turnRadius() const;
    };
    static Shape shapeOf(platform::GameObject& car);

    // A box on the ground: centre, unit axes, half extents.
    struct Box {
        glm::vec2 centre{0}, x{1, 0}, z{0, 1};
        glm::vec2 half{0};
    };

private:
    struct Stop {
        size_t point = 0;      // index of the bay's middle in the route
        glm::vec2 centre{0};   // middle of the inner area
        glm::vec2 axis{0, 1};  // the way in, along the bay
        // A bay backed into: the stop is where the car starts backing.
        std::unique_ptr<BayManoeuvre> manoeuvre;
    };
    struct Pose2 {
        glm::vec2 centre{0};
        float heading = 0;  // radians, 0 along +z, positive towards +x
    };

    void readPath();
    void readObstacles();
    void readCar();
    void addBays();
    // The manoeuvre into a bay that cannot be driven into forwards, or
    // nullptr when it can. `lane`: heading of the route near it.
    std::unique_ptr<BayManoeuvre> backingInto(glm::vec2 centre, glm::vec2 axis, float half,
                                              float lane) const;
    // Drives the manoeuvre under way; false once it is done.
    bool manoeuvre(const Pose2& at);
    // Arc length of `p` projected on the route near the current segment.
    float progressOf(glm::vec2 p);
    // The route point at arc length `s`, carried on straight past the next stop.
    glm::vec2 pointAt(float s) const;
    const Stop* nextStop() const;
    // Whether the footprint, grown by `margin`, stays clear along `length`
    // metres of the arc of steer `u` (backwards for negative lengths).
    bool clearArc(const Pose2& from, float u, float length, float margin) const;
    bool clearAt(const Pose2& p, float margin) const { return clearOf(near_, p, margin); }
    bool clearOf(const std::vector<const Box*>& boxes, const Pose2& p, float margin) const;
    // The clear steer nearest `wanted`; NaN when none. Tells the margin kept and
    // how far ahead the arc was checked.
    float chooseForward(const Pose2& at, float wanted, float horizon, float* margin,
                        float* look) const;
    void hold(int gear, float steer, float wantedKmh);

    platform::Engine& engine_;
    GameplayManager& gm_;
    platform::GameObject& car_;
    platform::VehicleController* controller_ = nullptr;
    bool truck_ = false;
    glm::vec2 footprint_{1.9f, 4.3f};  // width, length
    float wheelbase_ = 3.2f;
    float lock_ = 0.7f;  // radians at full steer
    std::vector<glm::vec2> route_;
    std::vector<float> length_;  // arc length at each route point
    std::vector<Stop> stops_;
    std::vector<Box> obstacles_;
    std::vector<const Box*> near_;
    std::unique_ptr<MechanismWatch> watch_;
    int nearAge_ = 1000;
    size_t segment_ = 0;
    float progress_ = 0;
    // Backing up: how far is still to go, and on which lock.
    float reverseLeft_ = 0;
    float reverseSteer_ = 0;
    glm::vec2 reverseFrom_{0};
    // The bay being backed into (index), while its manoeuvre runs.
    size_t backing_ = 0;
    bool backingActive_ = false;
    float manoeuvreMetres_ = 0;  // backing in and driving out, every bay
};

}  // namespace parkline
