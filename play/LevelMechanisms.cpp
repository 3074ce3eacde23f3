#include "play/LevelMechanisms.h"

#include "world/ElevatorController.h"
#include "world/MechanismRecords.h"

namespace parkline {

void LevelMechanisms::join(const LevelLoader& loader) {
    ElevatorController* current = nullptr;
    for (const auto& p : loader.placed) {
        platform::GameObject* o = p.object.get();
        if (!o) continue;
        if (p.number == MechanismRecords::elevator) {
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
}

}  // namespace parkline
