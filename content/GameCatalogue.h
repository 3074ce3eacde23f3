// The game's object-template catalogue, built once on first use: the role
// templates and the scenery. Lookups keep first-match semantics.
#pragma once

#include "world/TemplateCatalogue.h"

namespace parkline {

class GameCatalogue {
public:
    static const TemplateCatalogue& get();
};

}  // namespace parkline
