// The car's proximity sensor: a trigger volume riding on a front or back
// anchor. Keeps the solid obstacles now inside it and tells the level
// controller while it sees one and when the last one has gone.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace parkline {

class GameplayManager;

class SensorScript : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::string_view className() const override { return "SensorScript"; }

    ObjectRef ForwardTarget;
    ObjectRef BackwardTarget;
    // The anchor followed now; the camera direction switches it.
    ObjectRef Target;
    platform::Ref<GameplayManager> gm;
    // Obstacles inside, without duplicates, in order of arrival.
    std::vector<platform::Ref<platform::Collider>> colliders;

    // Tags that are never obstacles.
    static bool ignoredTag(std::string_view tag);

    // Forgets `col` (a hit barrier whose collider was switched off); reports
    // NoDetection() when the list is then empty.
    void Checkcollider(platform::Collider* col);
    // A fresh empty list for the next level; reports nothing.
    void RefreshColliders();

    // Detaches from the car's tree and registers with the scene's controller.
    void awake() override;
    void update() override;
    void onTriggerStay(const platform::Contact& c) override;
    void onTriggerExit(const platform::Contact& c) override;

private:
    bool listed(const platform::Collider* col) const;
    // The car carrying the sensor is never an obstacle to it.
    bool ownCar(const platform::GameObject* o) const;
    // Removes `col` and any collider destroyed meanwhile.
    void remove(const platform::Collider* col);
    void reportIfEmpty();
};

}  // namespace parkline
