// Catalogue templates of the scenery effects and guidance: police lights,
// see-through walls, cone spawners with their shared cone asset, the opening
// barrier, the target pointer's goal, and the chase images of road arrows.
#pragma once

#include <cstdint>
#include <memory>

#include "world/Cone.h"
#include "world/TemplateCatalogue.h"

namespace parkline {

class EffectTemplates {
public:
    static constexpr int32_t policeLights = 601;
    static constexpr int32_t seeThroughWall = 602;
    static constexpr int32_t coneSpawner = 603;
    static constexpr int32_t openingBarrier = 604;
    static constexpr int32_t pointerGoal = 605;

    // Spacing of the four chase images along the arrow's heading.
    static constexpr float chaseSpacing = 1.2f;

    static void add(TemplateCatalogue& catalogue);
    // Four painted images in front of a road arrow, lighting up in turn.
    static void addChaseImages(platform::GameObject& arrow);
    // The asset every cone spawner shares.
    static const std::shared_ptr<Cone>& coneAsset();
};

}  // namespace parkline
