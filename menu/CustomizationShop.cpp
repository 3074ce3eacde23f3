/*
 * Runs the shop in which a vehicle's options are tried on, bought or earned by an ad.
 * CustomizeVehicle() picks the vehicle's data, open() fills a family's panel, and click() tries an
 * option on and passes it to select(). Coins and ads both end in grant(), which records ownership;
 * keep() and discard() close the panel. The family's `current` field on the menu holds the option
 * being looked at and ties these steps together, while the prefs hold what is owned and chosen per
 * vehicle.
 */
#include "menu/CustomizationShop.h"

#include <algorithm>

#include "menu/MenuGarage.h"
#include "menu/vehicledata.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "state/Keys.h"

namespace parkline {

namespace keys = state::keys;
using M = MenuManager;
using state::VehicleKeys;
using F = state::Family;

// One row per family, in the order of state::Family, because row() uses the enum value as an
// index. Reward numbers must differ between rows, since grantReward() stops at the first match.
// Camera views may repeat: rims and calipers share 4, camber and suspension share 6. The table is
// static, so pointers to its rows, as openFamily() returns and the handlers hold, stay valid.
const std::array<CustomizationShop::Family, 7>& CustomizationShop::families() {
    static constexpr const char* color = "Color Purchased Sucessfully";
    static constexpr const char* modification = "modification Purchased Sucessfully";
    // clang-format off
    static const std::array<Family, 7> rows = {{
        {F::Body, "PAINT", 2, Look::Paint, color, 3, &M::currentbodycolor,
         &M::PaintPanel, "PaintPanel", &M::VehiclePaintBtns, "VehiclePaintBtns",
         &M::bodyColorLocks, "bodyColorLocks", &M::bodyColorSelector, "bodyColorSelector",
         &M::buyBodycolor, "buyBodycolor", &M::WatchBodyColor, "WatchBodyColor",
         &M::bodycolorWarningMsg, "bodycolorWarningMsg",
         "setVehiclepaint", "changeTexture", "setBodyColor", "BuyBodyColorBtn",
         "WatchandApplyBodyColor", "GiveBodyColor", "checkBodyColorBackBtn", "resetbodycolor"},
        {F::Window, "WINDOWS", 3, Look::OpaqueColour, color, 5, &M::currentwindocolor,
         &M::WindowPanel, "WindowPanel", &M::VehicleTintBtns, "VehicleTintBtns",
         &M::WindowColorLocks, "WindowColorLocks", &M::WindowColorHighlighter,
         "WindowColorHighlighter", &M::buyWindowColor, "buyWindowColor", &M::WatchWindowColor,
         "WatchWindowColor", &M::WindowColorWarningMsg, "WindowColorWarningMsg",
         "setVehicleWindowsTintColor", "changeWindowsTintColor", "setWindowColor",
         "BuyWindowColorBtn", "watchwindowcolorBtn", "giveWindowColor", "checkWindowColorBackBtn",
         "resetWindowcolor"},
        {F::Rim, "RIMS", 4, Look::Colour, color, 4, &M::currentrimcolor,
         &M::RimPanel, "RimPanel", &M::vehicleRimBtns, "vehicleRimBtns",
         &M::RimColorLocks, "RimColorLocks", &M::RimColorHighlighter, "RimColorHighlighter",
         &M::buyRimColor, "buyRimColor", &M::WatchRimColor, "WatchRimColor",
         &M::RimColorWarningMsg, "RimColorWarningMsg",
         "setVehicleRimColor", "changeRimColor", "setRimColor", "BuyRimColorBtn",
         "WatchRimColorBtn", "GiveRimColor", "checkRimColorBackBtn", "resetRimcolor"},
        {F::Caliper, "CALIPERS", 4, Look::Colour, color, 6, &M::currentcalipercolor,
         &M::CaliperPanel, "CaliperPanel", &M::VehiclecaliperBtns, "VehiclecaliperBtns",
         &M::caliperColorLocks, "caliperColorLocks", &M::caliperColorHighlighter,
         "caliperColorHighlighter", &M::buyCaliperColor, "buyCaliperColor",
         &M::WatchCaliparColor, "WatchCaliparColor", &M::CaliperColorWarningMsg,
         "CaliperColorWarningMsg",
         "setVehicleCalipercolor", "changeCaliperColor", "setCaliperColor", "BuyCaliperColorBtn",
         "watchCaliparColorBtn", "GiveCaliparColor", "checkCaliperColorBackBtn",
         "resetCalipercolor"},
        {F::Spoiler, "SPOILER", 5, Look::Colour, color, 7, &M::currentspoilercolor,
         &M::spoilerpanel, "spoilerpanel", &M::VehicleSpoilerBrns, "VehicleSpoilerBrns",
         &M::spoilerColorLocks, "spoilerColorLocks", &M::spoilerColorHighlighter,
         "spoilerColorHighlighter", &M::buyspoilercolor, "buyspoilercolor",
         &M::WatchSpoilerColor, "WatchSpoilerColor", &M::spoilercolorWarningmsg,
         "spoilercolorWarningmsg",
         "setVehiclespoilercolor", "changeSpoilerColor", "setSpoilerColor", "BuySpoilerColorBtn",
         "WatchSpoilerColorBtn", "GiveSpoilerColor", "checkSpoilerColorBackBtn",
         "resetSpoilercolor"},
        {F::Camber, "CAMBER", 6, Look::Scene, modification, 8, &M::currentcambersetting,
         &M::CamberPanel, "CamberPanel", &M::VehicleCamberBtns, "VehicleCamberBtns",
         &M::CambersettingsLocks, "CambersettingsLocks", &M::CambersettingsHighlighter,
         "CambersettingsHighlighter", &M::buycamberSettings, "buycamberSettings",
         &M::WatchCamberSettings, "WatchCamberSettings", &M::cambersettingWarningMsg,
         "cambersettingWarningMsg",
         "setvehicleCamber", "changevehicleCamber", "setCambersettings", "BuyCambersettingsBtn",
         "WatchCamberSettingsBtn", "GiveCamberSettings", "checkCambersettingsBackBtn",
         "resetCambersettings"},
        {F::Suspension, "SUSPENSION", 6, Look::Scene, modification, 9,
         &M::currentsuspensionsettings, &M::SuspensionPanel, "SuspensionPanel",
         &M::VehicleSuspensionBtns, "VehicleSuspensionBtns", &M::SuspensionSettingsLocks,
         "SuspensionSettingsLocks", &M::SuspensionSettingsHighlighter,
         "SuspensionSettingsHighlighter", &M::buySuspensionSettings, "buySuspensionSettings",
         &M::WatchSuspensionSettings, "WatchSuspensionSettings", &M::SuspensionsettingWarningMsg,
         "SuspensionsettingWarningMsg",
         "setvehicleSuspension", "changevehicleSuspension", "setSuspensionsettings",
         "BuySuspensionsettingsBtn", "watchSuspensionSettingsBtn", "GiveSuspensionSettings",
         "checkSuspensionsettingsBackBtn", "resetSuspensionsettings"},
    }};
    // clang-format on
    return rows;
}

// ------------------------------------------------------------- helpers

bool CustomizationShop::owns(const Family& f, int option) const {
    // Ownership is stored per vehicle, family and option, so an option bought for one vehicle
    // stays locked on the others.
    return m_.engine().prefs().getInt(
               VehicleKeys::optionOwned(m_.currentvehicle, f.family, option)) == 1;
}

int CustomizationShop::stored(const Family& f) const {
    return m_.engine().prefs().getInt(VehicleKeys::selected(m_.currentvehicle, f.family));
}

int CustomizationShop::optionCount(const Family& f) const {
    // Without vehicle data the count is 0, which keeps the loop in open() from running and so from
    // touching a null pointer.
    const vehicledata* d = m_.data.get();
    return d ? d->optionCount(f.family) : 0;
}

void CustomizationShop::checkLocks(const Family& f) {
    const auto& locks = m_.*f.locks;
    // Starts at 1, so the lock object of option 0 is left as it is. Ownership is read afresh from
    // the prefs, so this has to run after a grant is written.
    for (size_t i = 1; i < locks.size(); ++i)
        M::show(locks[i], !owns(f, int(i)));
}

// Clears every mark before setting one, so no earlier choice stays lit. An index outside the list
// leaves them all dark.
void CustomizationShop::highlight(const Family& f) {
    const auto& marks = m_.*f.highlights;
    for (const auto& h : marks)
        M::show(h, false);
    const int c = m_.*f.current;
    if (c >= 0 && c < int(marks.size())) M::show(marks[size_t(c)], true);
}

// The coin and ad buttons appear and vanish together, as both offer the same option.
void CustomizationShop::showOffer(const Family& f, bool on) {
    M::show(m_.*f.buy, on);
    M::show(m_.*f.watch, on);
}

// Returns to the overview of families, with camera view 1; the garage itself uses view 0.
void CustomizationShop::leave(const Family& f) {
    M::show(m_.ModificationPanel, true);
    M::show(m_.*f.panel, false);
    m_.changeCamAnimation(1);
}

// ---------------------------------------------------------- operations

void CustomizationShop::CustomizeVehicle() {
    m_.HideBanner();
    m_.SetActiveBannerInt(0);
    // Cleared first, so that the previous vehicle's data does not linger when the index is out of
    // range, the slot is empty or the object has no vehicledata.
    m_.data = {};
    const int n = m_.currentvehicle;
    if (n >= 0 && n < int(m_.vehicles.size()))
        if (auto* v = m_.vehicles[size_t(n)].get())
            if (auto* d = v->getComponent<vehicledata>()) m_.data = d->ref<vehicledata>();
    const vehicledata* d = m_.data.get();
    // The spoiler button needs data with spoiler materials. The paint button works the other way
    // round: it shows even without data and is hidden just for the vehicle whose `no` is 2.
    M::show(m_.spoilerBtn, d && !d->spoilermaterial.empty());
    M::show(m_.paintBtn, !d || d->no != 2);
}

// Hides all buttons, then brings back those that have an option behind them: with 8 buttons and 5
// options the last three stay hidden. The highlight starts on the stored choice, not on whatever
// was tried on before.
void CustomizationShop::open(const Family& f) {
    const auto& buttons = m_.*f.buttons;
    for (const auto& b : buttons)
        M::show(b, false);
    const vehicledata* d = m_.data.get();
    const int count = std::min(optionCount(f), int(buttons.size()));
    for (int i = 0; i < count; ++i) {
        platform::GameObject* b = buttons[size_t(i)].get();
        // An empty button slot is skipped, and the later buttons keep their own option numbers.
        if (!b) continue;
        platform::GameObject* child = b->child(0);
        platform::Image* image = child ? child->getComponent<platform::Image>() : nullptr;
        if (image && f.look == Look::Paint) {
            const vehicledata::texture& e = d->Texture[size_t(i)];
            if (!e.btnTexture.empty()) image->sprite = e.btnTexture;
            image->color = e.btnColor;
        } else if (image && f.look != Look::Scene) {
            // Spoiler is the fallback here, so a new family with a colour look needs its own case
            // or it would show spoiler colours. The list must hold at least as many entries as
            // optionCount() reports.
            const auto& list = f.family == F::Window    ? d->windowTintColor
                               : f.family == F::Rim     ? d->rimcolor
                               : f.family == F::Caliper ? d->calipercolor
                                                        : d->spoilercolor;
            glm::vec4 c = list[size_t(i)];
            // Shown without the tint's transparency, so that the colour can be seen on the button;
            // this changes a copy, not the vehicle's own list.
            if (f.look == Look::OpaqueColour) c.a = 1;
            image->color = c;
        }
        b->setActive(true);
    }
    checkLocks(f);
    // Has to come before highlight(), which reads this field.
    m_.*f.current = stored(f);
    highlight(f);
}

// Applies the option to the vehicle before ownership is looked at, so locked options can be tried
// on as well. Nothing is saved for a locked one, and discard() brings the stored one back.
void CustomizationShop::click(const Family& f, int option) {
    if (auto* d = m_.data.get()) d->apply(f.family, option);
    select(f, option);
}

// Saves the option as the vehicle's choice if it is owned, otherwise offers it for coins or an ad.
// Either way it becomes `current`, which is what buy() and grant() act on.
void CustomizationShop::select(const Family& f, int option) {
    if (owns(f, option)) {
        m_.engine().prefs().setInt(VehicleKeys::selected(m_.currentvehicle, f.family), option);
        showOffer(f, false);
    } else {
        showOffer(f, true);
    }
    m_.*f.current = option;
    highlight(f);
}

void CustomizationShop::buy(const Family& f) {
    auto& prefs = m_.engine().prefs();
    const int coins = keys::TotalCoins.read(prefs);
    // Exactly 500 coins are enough and leave 0; with 499 the notice opens and nothing is written.
    if (coins < kOptionPrice) return M::show(m_.NotEnoughCoins, true);
    keys::TotalCoins.write(prefs, coins - kOptionPrice);
    m_.UpdateCoins();
    grant(f);
}

void CustomizationShop::watch(const Family& f) {
    // Notes the family before the ad is requested; grantReward() later finds the row by this
    // number. The option is not noted, so the grant goes to whichever is `current` by then.
    m_.RewardStatus = f.rewardStatus;
    MenuGarage::askPlainReward(m_);
}

// The common end of a coin purchase and a watched ad; it takes no payment itself. The option
// becomes owned and selected in one go, and both are written before checkLocks() reads the prefs
// again.
void CustomizationShop::grant(const Family& f) {
    auto& prefs = m_.engine().prefs();
    const int n = m_.currentvehicle, option = m_.*f.current;
    prefs.setInt(VehicleKeys::optionOwned(n, f.family, option), 1);
    prefs.setInt(VehicleKeys::selected(n, f.family), option);
    checkLocks(f);
    showOffer(f, false);
    m_.ShowNotification(f.toast);
}

void CustomizationShop::keep(const Family& f) {
    // A locked option cannot be kept: the warning opens and the panel stays, so the player has to
    // buy it or discard it.
    if (!owns(f, m_.*f.current)) return M::show(m_.*f.warning, true);
    leave(f);
}

// Goes through click() with the stored option, which puts the old look back on the vehicle and
// resets `current` and the highlight before the panel closes.
void CustomizationShop::discard(const Family& f) {
    click(f, stored(f));
    leave(f);
}

void CustomizationShop::backToGarage() {
    M::show(m_.ModificationPanel, false);
    M::show(m_.GaragePanel, true);
    // Refreshes the arrows and the select, start and unlock buttons for the vehicle on show.
    m_.Checkvehicles();
    m_.changeCamAnimation(0);
    m_.SetActiveBannerInt(2);
    m_.ShowBanner();
}

const CustomizationShop::Family* CustomizationShop::openFamily() const {
    for (const Family& f : families())
        if (M::shown(m_.*f.panel)) return &f;
    return nullptr;
}

// Reward 5, for example, finds the window row and grants the tint being looked at. A number that
// no row has falls through without effect.
void CustomizationShop::grantReward(int rewardStatus) {
    for (const Family& f : families())
        if (f.rewardStatus == rewardStatus) return grant(f);
}

void CustomizationShop::bindHandlers() {
    m_.bindHandler("backToGarage", [this] { backToGarage(); });
    for (const Family& f : families()) {
        // The handlers capture this pointer by value; it leads into the static table and so
        // outlives the loop.
        const Family* r = &f;
        m_.bindHandler(f.opener, [this, r] { open(*r); });
        m_.bindHandler(f.click, [this, r](int i) { click(*r, i); });
        m_.bindHandler(f.select, [this, r](int i) { select(*r, i); });
        m_.bindHandler(f.buyHandler, [this, r] { buy(*r); });
        m_.bindHandler(f.watchHandler, [this, r] { watch(*r); });
        m_.bindHandler(f.grant, [this, r] { grant(*r); });
        m_.bindHandler(f.keep, [this, r] { keep(*r); });
        m_.bindHandler(f.discard, [this, r] { discard(*r); });
    }
}

}  // namespace parkline
