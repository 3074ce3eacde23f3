// Backing into a bay the car cannot drive into: planned as the way out of
// the bay (arcs and straights of the rear axle that a clear test accepts),
// driven backwards from the lane into the bay, squared up with short
// shuffles if the car is not yet wholly inside, and driven forwards out
// again to where it stopped in the lane.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace parkline {

class BayManoeuvre {
public:
    struct Pose {
        glm::vec2 centre{0};
        float heading = 0;  // radians, 0 along +z, positive towards +x
    };
    enum class Kind {
        Reverse,   // open only at its far end: drive past, back in on one arc
        Parallel,  // closed at both ends: the two-arc move from beside the car ahead
    };
    // Whether the car's footprint at a pose, grown by `margin`, is clear.
    using ClearTest = std::function<bool(const Pose&, float margin)>;

    struct Car {
        float wheelbase = 3.2f;
        float turnRadius = 3.8f;  // of the rear axle at full lock
        float lock = 0.7f;        // radians at full steer
    };
    // Plans the way in to `parked` (the car's pose inside the bay) from a
    // lane heading `lane`; `ok()` is false when no plan is clear.
    BayManoeuvre(Kind kind, const Pose& parked, float lane, const Car& car, const ClearTest& clear);

    bool ok() const { return !path_.empty(); }
    // Metres of the planned way in.
    float length() const { return metres_; }
    // Where the car stops in the lane to start backing in.
    Pose start() const;

    struct Command {
        int gear = 0;  // 0 forward, 1 reverse
        float steer = 0;
        float kmh = 0;  // 0: brake
    };
    // The controls for the car at `at` (its middle); `counted` once the bay
    // has been used.
    Command steer(const Pose& at, bool counted);
    bool done() const { return phase_ == Phase::Done; }

private:
    static constexpr float kStep = 0.2f;  // metres between planned poses
    enum class Phase { In, Square, Out, Done };
    // Rear-axle poses of the way out, from the bay to the lane.
    using Path = std::vector<Pose>;
    static Path drive(Pose from, const std::vector<glm::vec2>& pieces);
    bool clearPath(const Path& p, const ClearTest& clear, float margin) const;
    void planReverse(const Pose& parkedRear, float lane, const ClearTest& clear);
    void planParallel(const Pose& parkedRear, const ClearTest& clear);
    Pose rearOf(const Pose& centre) const;
    // Index of the path pose nearest the rear axle, searched near the last
    // one found (or anywhere).
    size_t track(glm::vec2 rear, bool anywhere = false);
    float pursue(const Pose& rear, glm::vec2 target) const;
    static size_t steps(float metres);
    Command backIn(const Pose& rear);
    Command squareUp(const Pose& at, const Pose& rear);
    Command driveOut(const Pose& rear);

    Car car_;
    Pose parked_;  // the car's middle in the bay
    Path path_;
    Phase phase_ = Phase::In;
    size_t index_ = 0;
    int shuffles_ = 0;
    int squareGear_ = 0;
    float metres_ = 0;
};

}  // namespace parkline
