// The scenery of the game's places: parked cars, trees, benches, bollards,
// buildings, cranes, pillars and the paint on the ground. Hittable ones are
// solid and carry a crash icon anchor; paint is look only.
#pragma once

namespace parkline {

class TemplateCatalogue;

class PlaceTemplates {
public:
    static void add(TemplateCatalogue& c);
};

}  // namespace parkline
