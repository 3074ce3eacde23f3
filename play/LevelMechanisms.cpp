/*
 * Connects each elevator of a placed level with its two end points and refuses speeds with which a
 * lift or platform would never arrive. join walks the loader's `placed` list once in record order,
 * so an elevator has to come before its lower and upper markers. The result is empty on success,
 * or the reason for the first bad speed, at which the walk stops.
 */
#include "play/LevelMechanisms.h"

#include <cmath>

#include "world/ElevatorController.h"
#include "world/MechanismRecords.h"
#include "world/MovingPlatform.h"

namespace parkline {

namespace {

// The comparison alone turns down NaN but would let infinity through, hence isfinite.
bool goodSpeed(float s) {
    return std::isfinite(s) && s > 0;
}

// A travel speed that never arrives (zero, negative, not finite), named.
std::string badSpeeds(const platform::GameObject& o, int32_t number) {
    const std::string who = "\"" + o.name() + "\" (" + std::to_string(number) + ")";
    if (const auto* lift = o.getComponent<ElevatorController>())
        if (!goodSpeed(lift->movingSpeed) || !goodSpeed(lift->rotationSpeed))
            return "elevator " + who + ": its speeds must be positive";
    if (const auto* mp = o.getComponent<MovingPlatform>())
        if (!goodSpeed(mp->movementSpeed) || !goodSpeed(mp->rotationSpeed))
            return "moving platform " + who + ": its speeds must be positive";
    return {};
}

}  // namespace

std::string LevelMechanisms::join(const LevelLoader& loader) {
    ElevatorController* current = nullptr;
    for (const auto& p : loader.placed) {
        platform::GameObject* o = p.object.get();
        if (!o) continue;
        if (std::string why = badSpeeds(*o, p.number); !why.empty()) return why;
        if (p.number == MechanismRecords::elevator) {
            // Null when the object has no ElevatorController; the markers after it are then
            // skipped, not given to the previous elevator.
            current = o->getComponent<ElevatorController>();
            if (current) {
                current->start = false;
                current->Player.reset();
                for (auto& c : current->colliders)
                    if (auto* b = c.get()) b->setActive(true);
            }
        } else if (current && p.number == MechanismRecords::elevatorLower) {
            current->point1 = p.object;
        } else if (current && p.number == MechanismRecords::elevatorUpper) {
            current->point2 = p.object;
        }
    }
    return {};
}

}  // namespace parkline
