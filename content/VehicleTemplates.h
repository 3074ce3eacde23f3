// The player vehicles: eleven cars (index = vehicle number) and the VIP
// truck. Simple models: a chassis box, a cabin and four wheels, with the
// camera anchors the player script and the cameras look for by name.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace platform {
class GameObject;
}

namespace parkline {

class VehicleTemplates {
public:
    static constexpr int count = 11;

    // Anchor object names under the vehicle root.
    static constexpr const char* camTarget = "camTarget";
    static constexpr const char* forwardCamera = "ForwardCameraPosition";
    static constexpr const char* backCamera = "BackCameraPosition";
    static constexpr const char* hoodCamera = "hoodCamTarget";  // cars only

    // Footprints (x wide, y high, z long) of the chassis collider; the root
    // stands on the ground at the middle of the footprint.
    static constexpr glm::vec3 carSize{1.9f, 1.4f, 4.3f};
    static constexpr glm::vec3 truckSize{2.5f, 2.6f, 8.0f};

    // Runs last in each vehicle's build, inside the same construction, so a
    // component it adds (the player script) wakes with the whole vehicle.
    using Fit = std::function<void(platform::GameObject& root)>;

    // Vehicle i is the garage's vehicle i.
    static std::vector<platform::Template> vehicles(Fit fit = {});
    static platform::Template SecondmodeTruck(Fit fit = {});
    // The race opponent: a car carried by the level's spline follower, its
    // brakes on until the race starts.
    static platform::Template opponent();
    // Traffic cars, each with a spline follower of its own, waiting with
    // the brakes on until released.
    static std::vector<platform::Template> traffic();
};

}  // namespace parkline
