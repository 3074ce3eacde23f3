/*
 * Fills one catalogue with roles, then scenery, then effects, in an order that decides which
 * template wins a shared number.
 */
#include "content/GameCatalogue.h"

#include "content/EffectTemplates.h"
#include "content/PropTemplates.h"

namespace parkline {

const TemplateCatalogue& GameCatalogue::get() {
    static const TemplateCatalogue catalogue = [] {
        TemplateCatalogue c;
        PropTemplates::addRoles(c);
        PropTemplates::addScenery(c);
        EffectTemplates::add(c);
        return c;
    }();
    return catalogue;
}

}  // namespace parkline
