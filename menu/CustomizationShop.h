// The customization shop: seven families (paint, window tint, rims,
// calipers, spoiler, camber, suspension) that work alike, so one table row
// per family names its objects, handlers, toast and reward kind, and every
// family handler is bound by name from its row.
#pragma once

#include <array>
#include <vector>

#include "menu/MenuManager.h"
#include "state/VehicleKeys.h"

namespace parkline {

class CustomizationShop {
public:
    static constexpr int kOptionPrice = 500;

    // How an option button's first child image shows the option.
    enum class Look { Paint, OpaqueColour, Colour, Scene };

    struct Family {
        state::Family family;
        const char* title;  // panel heading
        int cameraView;     // the menu camera's "no" while the panel is open
        Look look;
        const char* toast;
        int rewardStatus;  // `RewardStatus` of its watch offer
        int MenuManager::*current;
        // Objects, with the names the scene gives them (= the fields).
        MenuManager::ObjectRef MenuManager::*panel;
        const char* panelName;
        std::vector<MenuManager::ObjectRef> MenuManager::*buttons;
        const char* buttonsName;
        std::vector<MenuManager::ObjectRef> MenuManager::*locks;
        const char* locksName;
        std::vector<MenuManager::ObjectRef> MenuManager::*highlights;
        const char* highlightsName;
        MenuManager::ObjectRef MenuManager::*buy;
        const char* buyName;
        MenuManager::ObjectRef MenuManager::*watch;
        const char* watchName;
        MenuManager::ObjectRef MenuManager::*warning;
        const char* warningName;
        // Handler names: panel opener, option click, select, coin buy, watch,
        // grant, keep and leave, discard and leave.
        const char *opener, *click, *select, *buyHandler, *watchHandler, *grant, *keep, *discard;
    };
    static const std::array<Family, 7>& families();
    static const Family& row(state::Family f) { return families()[static_cast<size_t>(f)]; }

    explicit CustomizationShop(MenuManager& menu) : m_(menu) {}

    void CustomizeVehicle();
    void open(const Family& f);
    void click(const Family& f, int option);
    void select(const Family& f, int option);
    void buy(const Family& f);
    void watch(const Family& f);
    void grant(const Family& f);
    void keep(const Family& f);
    void discard(const Family& f);
    // The grant of the family whose watch offer set `rewardStatus`; other
    // kinds grant nothing.
    void grantReward(int rewardStatus);

    // From the overview back to the garage (its back button and Escape).
    void backToGarage();
    // The family whose panel is open, or null.
    const Family* openFamily() const;

    // Every family handler, registered on the menu under its name.
    void bindHandlers();

private:
    bool owns(const Family& f, int option) const;
    int stored(const Family& f) const;
    void checkLocks(const Family& f);
    void highlight(const Family& f);
    void showOffer(const Family& f, bool on);
    void leave(const Family& f);
    // The option lists of the vehicle in the shop.
    int optionCount(const Family& f) const;

    MenuManager& m_;
};

}  // namespace parkline
