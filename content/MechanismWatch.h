// What the level's machinery asks of the autopilot: stop before a platform
// or an elevator until it is back at the station the car boards at, hold
// still while it carries the car, and stop before a road crossing until its
// traffic leaves a gap long enough to cross. Reads the mechanisms'
// own state (traffic cars' place and speed on their paths, the platform's
// arrival, the elevator's travel); never moves anything itself.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace parkline {

class ElevatorController;
class MovingPlatform;
class TrafficController;

class MechanismWatch {
public:
    // `route` and its arc lengths `length` are the autopilot's; the car is
    // `carWidth` by `carLength` metres.
    MechanismWatch(platform::Engine& engine, platform::GameObject& car,
                   const std::vector<glm::vec2>& route, const std::vector<float>& length,
                   float carWidth, float carLength);

    // Whether the car stands on machinery that is still carrying it.
    bool carried() const;
    // The next place the car's front (at `front` metres along the route)
    // must stop at: a crossing not yet started over, or a platform or an
    // elevator away from the car's station; metres to its stop line (kNone
    // when there is none) and whether it may go on now.
    struct Ahead {
        float room = kNone;
        bool clear = true;
    };
    Ahead ahead(float front);

    size_t crossings() const { return crossings_.size(); }

    static constexpr float kTrafficHalfWidth = 1.1f, kTrafficHalfLength = 2.6f;
    static constexpr float kStopShort = 1.0f;  // metres before the crossing the front stops
    // A world point on the ground plane: (x, z).
    static glm::vec2 ground(const glm::vec3& v) { return {v.x, v.z}; }
    static constexpr float kNone = 1e9f;

private:
    struct Conflict {
        platform::Ref<TrafficController> car;
        float from = 0, to = 0;  // on the car's path
    };
    struct Crossing {
        float from = 0, to = 0;  // on the route
        std::vector<Conflict> conflicts;
        bool committed = false;
    };

    // A platform or elevator: the object that travels, the station the car
    // boards it at (on the route, `s` metres along) and half its deck.
    struct Carrier {
        platform::Ref<platform::GameObject> mover, station;
        float s = 0, half = 0;
    };

    void readTraffic(platform::Engine& engine);
    void addCarrier(platform::GameObject* mover, platform::GameObject* station);
    Ahead crossingAhead(float front);
    // Whether every traffic car keeps out of the crossing for `seconds`.
    static bool clearFor(const Crossing& c, float seconds);

    platform::GameObject& car_;
    const std::vector<glm::vec2>& route_;
    const std::vector<float>& length_;
    float width_, carLength_;
    std::vector<Crossing> crossings_;
    std::vector<platform::Ref<ElevatorController>> lifts_;
    std::vector<platform::Ref<MovingPlatform>> platforms_;
    std::vector<Carrier> carriers_;
};

}  // namespace parkline
