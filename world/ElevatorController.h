// An elevator: carries the car between its lower and upper station. The
// player's trigger handling hands the car over (setplatform) while it stands
// in the elevator's "platform" zone; the elevator travels to the station its
// template points it at, and frees the car there.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace parkline {

class ElevatorController : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::string_view className() const override { return "ElevatorController"; }

    ObjectRef point1;  // lower station (position and rotation)
    ObjectRef point2;  // upper station
    bool start = false;
    bool up = true;                    // from the template: travel to point2 (else point1)
    float movingSpeed = 2.0f;          // distance per second
    float rotationSpeed = 30.0f;       // degrees per second
    std::vector<ObjectRef> colliders;  // barriers, hidden while travelling
    ObjectRef Player;

    // Takes the car (already frozen by its handler): it rides as a child,
    // the barriers go, and the travel starts.
    void setplatform(platform::GameObject& player);

    void awake() override;
    void update() override;

private:
    // Frees the car where it stands and ends the travel.
    void complete();
    void showBarriers(bool on);
};

}  // namespace parkline
