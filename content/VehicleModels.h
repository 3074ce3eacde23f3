// The vehicles' looks, built in code: a side profile with bonnet, cabin,
// boot, bumpers and wheel arches, tinted glass, wheels with tyres, spoked
// rims and brake calipers, head and tail lights and, where the vehicle has
// one, a spoiler. Each customization family colours its own materials.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace parkline {

class VehicleModels {
public:
    enum class Spoiler { None, Lip, Roof, Wing };
    enum class Rear { Boot, Hatch, Bed, Box };

    // A vehicle's shape, in metres; z forward from the middle, y up from the
    // ground.
    struct Shape {
        float length, width;
        float wheelRadius, frontAxle, rearAxle;
        float bottom;      // underside of the sills
        float nose;        // top of the front face
        float belt;        // the shoulder line under the windows
        float screenBase;  // z where the windscreen meets the bonnet
        float roofFront, roofRear, roofHeight;
        float rearBase;  // z where the rear window meets the boot (or the tail)
        float tail;      // top of the rear face
        Rear rear = Rear::Boot;
        Spoiler spoiler = Spoiler::None;
        bool roofSign = false;    // a taxi's sign, in the second body colour
        bool sideStripe = false;  // a band along the sides, in the second body colour
        // A cargo box behind the cab (trucks): from the tail to `cargoFront`,
        // up to `cargoTop`; none when `cargoTop` is 0.
        float cargoFront = 0, cargoTop = 0;
    };

    // The materials a model's parts use, one per customization family.
    struct Parts {
        std::shared_ptr<platform::Material> body, body2, glass, rim, caliper, spoiler;
        std::vector<platform::GameObject*> lights;
        // Each wheel's look goes under the wheel object of that name.
        bool hasBody2 = false;
    };

    // Builds the look under `parent` (materials named after `name`), each
    // wheel's look under its wheel object (front-left, front-right,
    // rear-left, rear-right; placed at wheelPosition).
    static Parts build(platform::GameObject& parent, const std::string& name, const Shape& s,
                       const glm::vec4& paint, const std::array<platform::GameObject*, 4>& wheels);
    // Where wheel i (front-left, front-right, rear-left, rear-right) sits.
    static glm::vec3 wheelPosition(const Shape& s, int i);
};

}  // namespace parkline
