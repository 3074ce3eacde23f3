#include "menu/MenuBack.h"

#include "menu/CustomizationShop.h"
#include "menu/MenuManager.h"

namespace parkline {

using M = MenuManager;

namespace {

// Checked top first: the panel to close and the one it returns to (null:
// what lies under it stays).
struct Step {
    M::ObjectRef M::*panel;
    M::ObjectRef M::*backTo;
};
// clang-format off
constexpr Step kSteps[] = {
    {&M::privacyPanel, nullptr},
    {&M::settingsPanel, &M::menupanel},
    {&M::simpleModePanel, &M::ModeSelection},
    {&M::Mode2Levelspanel, &M::ModeSelection},
    {&M::Mode3LevelsPanel, &M::ModeSelection},
    {&M::Mode4LevelsPanel, &M::ModeSelection},
    {&M::Mode5LevelsPanel, &M::ModeSelection},
    {&M::Mode6LevelsPanel, &M::ModeSelection},
    {&M::Mode7LevelsPanel, &M::ModeSelection},
    {&M::ModeSelection, &M::menupanel},
};
// clang-format on

}  // namespace

bool MenuBack::Back() {
    if (M::shown(m_.LoadingPanel)) return false;  // a scene change or mode opening is under way
    if (M::shown(m_.NotEnoughCoins)) {
        M::show(m_.NotEnoughCoins, false);
        return true;
    }
    if (const CustomizationShop::Family* f = m_.shop().openFamily()) {
        m_.shop().discard(*f);
        return true;
    }
    if (M::shown(m_.ModificationPanel)) {
        m_.shop().backToGarage();
        return true;
    }
    if (M::shown(m_.GaragePanel)) {
        m_.GarageBackBtn();
        return true;
    }
    for (const Step& s : kSteps)
        if (M::shown(m_.*s.panel)) {
            M::show(m_.*s.panel, false);
            if (s.backTo) M::show(m_.*s.backTo, true);
            return true;
        }
    return false;
}

}  // namespace parkline
