// The level prop templates: every role number the level loader handles and
// the starter scenery (barriers, containers, cones, walls, kerbs, lamp posts).
#pragma once

#include <glm/glm.hpp>

#include "world/TemplateCatalogue.h"

namespace parkline {

class PropTemplates {
public:
    // Inner clear area of a car bay (42) and a truck bay (43), width x length.
    static constexpr glm::vec2 carBayInner{3.1f, 5.9f};
    static constexpr glm::vec2 truckBayInner{4.0f, 11.0f};
    static constexpr float bayLineWidth = 0.15f;

    static void addRoles(TemplateCatalogue& catalogue);
    static void addScenery(TemplateCatalogue& catalogue);
    // Fills the older "objects" prop catalogue from the scenery templates.
    static void registerGameProps(const TemplateCatalogue& catalogue);
};

}  // namespace parkline
