/*
 * Runs the main menu from scene load to teardown and passes other actions on to the helper objects
 * built in the constructor. Waking hides the start-up panels and registers handlers and readable
 * state by name. Starting records this menu as the current one, refreshes settings, vehicle,
 * levels and modes behind the loading panel, and sets the timers that bring the menu up. After
 * that each frame watches for Escape, and every fifth frame polls for a recorded reward. Each
 * helper is given a reference to the menu, whose public fields are the state they share.
 */
#include "menu/MenuManager.h"

#include <algorithm>
#include <utility>

#include "ads/AdsCallerManager.h"
#include "menu/CustomizationShop.h"
#include "menu/MenuBack.h"
#include "menu/MenuGarage.h"
#include "menu/MenuNotices.h"
#include "menu/MenuSettings.h"
#include "menu/ModeLevelSelection.h"
#include "menu/vehicledata.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"
#include "startup/MusicScript.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"

namespace parkline {

namespace keys = state::keys;
using platform::FieldValue;

namespace {
// Set by openingSequence and emptied in onDestroy, so it is empty until a menu has started.
platform::Ref<MenuManager> instance;
}  // namespace

// The helpers receive the menu while it is still being built. The public fields already exist,
// being declared earlier, but helpers further down the list are still null. A helper's constructor
// may therefore keep the reference, but must not call a forwarder that leads to a later helper.
MenuManager::MenuManager()
    : settings_(std::make_unique<MenuSettings>(*this)),
      notices_(std::make_unique<MenuNotices>(*this)),
      selection_(std::make_unique<ModeLevelSelection>(*this)),
      garage_(std::make_unique<MenuGarage>(*this)),
      shop_(std::make_unique<CustomizationShop>(*this)),
      back_(std::make_unique<MenuBack>(*this)) {}

// Defaulted here and not in the header because unique_ptr needs the complete helper types to
// delete them, and only this file includes their headers.
MenuManager::~MenuManager() = default;

// Null before the first menu starts and after the current one is destroyed, so callers have to
// check the result.
MenuManager* MenuManager::Instance() {
    return instance.get();
}

// ---------------------------------------------------------------- helpers

void MenuManager::show(const ObjectRef& o, bool on) {
    // An empty reference is skipped, so a scene may leave a panel unassigned without breaking the
    // callers.
    if (auto* x = o.get()) x->setActive(on);
}

bool MenuManager::shown(const ObjectRef& o) {
    auto* x = o.get();
    return x && x->activeInTree();
}

void MenuManager::setText(const TextRef& t, const std::string& s) {
    if (auto* x = t.get()) x->text = s;
}

void MenuManager::setSprite(const ImageRef& i, const std::string& sprite) {
    if (auto* x = i.get()) x->sprite = sprite;
}

// -------------------------------------------------------------- lifecycle

void MenuManager::awake() {
    // The menu runs at normal speed whatever time scale was in force before it.
    engine().clock().setTimeScale(1);
    // Hiding happens in awake so that it comes before the opening sequence. Done later, it could
    // hide the loading panel that the sequence has just shown.
    for (auto& o : shutDownAllAtStart)
        show(o, false);
    bindHandlers();
    exposeState();
}

void MenuManager::start() {
    // The arrows move the focus here, whatever the last scene used them for.
    if (auto* ui = engine().system<platform::UiInput>()) ui->menuNavigation = true;
    // By now awake has bound the handler names and exposed the state.
    openingSequence();
}

// Order matters at both ends: the menu makes itself reachable through Instance() first, and
// decides last whether a timer or the policy notice will end the loading.
void MenuManager::openingSequence() {
    instance = ref<MenuManager>();
    // The callback captures a bare `this`, so it may run only while this menu exists. A reference
    // to the menu is handed over along with it.
    if (auto* ads = AdsCallerManager::Instance())
        ads->setMenuVehicleGrant(ref<MenuManager>(), [this] { GiveCarByAd(); });
    // Counted in real time, unlike the two menu delays that go through invoke().
    invokeReal("ShowBanner", kFirstBannerDelay, [this] { ShowBanner(); });
    auto& prefs = engine().prefs();
    // A one-time request: a stored 1 leads to one interstitial call, and writing 0 back keeps the
    // next opening of the menu from repeating it.
    if (keys::ShowAd.read(prefs) == 1) {
        ShowInterstitail();
        keys::ShowAd.write(prefs, 0);
    }
    engine().device().setBusy(false);
    // Replaces the scene's own `musics` before CheckSettings runs. Without a music script or a
    // source, the assigned reference stays as it was.
    if (auto* m = MusicScript::Instance(engine()))
        if (auto* src = m->source()) musics = src->ref<platform::AudioSource>();
    show(LoadingPanel, true);
    SetActiveBannerInt(1);
    CheckSettings();
    checkVehicle();
    CheckLevels();
    setloadingScene();
    checkModes();
    // Three modes of 30 levels count towards the overall completion.
    const int done = std::max(prefs.getInt(state::ModeKeys::unlockLevels(0)), 0) +
                     std::max(prefs.getInt(state::ModeKeys::unlockLevels(1)), 0) +
                     std::max(prefs.getInt(state::ModeKeys::unlockLevels(2)), 0);
    // Negative stored counts were raised to 0 above, so they cannot pull the total down. Stored
    // values of 30, 12 and -1 give 30 + 12 + 0 = 42, and percent() is then asked about 42 out of
    // 90.
    setText(GameCompletedText,
            std::to_string(ModeLevelSelection::percent(done, 3 * ModeLevelSelection::kModeLevels)) +
                "% ");
    // With the policy notice up, its own control ends the loading.
    if (!shown(PrivacyPolicy))
        invoke("DeactivateLoadingPanel", kLoadingPanelDelay, [this] { DeactivateLoadingPanel(); });
}

void MenuManager::update() {
    // True on frames 5, 10, 15 and so on. Escape stays outside this test so that a press on one of
    // the four frames between is not missed.
    if (engine().clock().frameCount() % kPollFrames == 0) everyFifthFrame();
    if (platform::Input::of(engine()).pressed(platform::Key::Escape)) Back();
}

// Preference reads stay out of most frames.
void MenuManager::everyFifthFrame() {
    notices_->repeatHide();
    // A stored 1 means a reward is waiting. The call is repeated on every polled frame for as long
    // as the value stays 1.
    if (keys::RewardWatch.read(engine().prefs()) == 1) CheckRewardAd();
}

void MenuManager::onDisable() {
    // Drops delayed calls still pending, such as the first banner or the end of the loading, so
    // that they do not act on a disabled menu.
    cancelAllInvokes();
    stopAllRoutines();
}

void MenuManager::onDestroy() {
    // If a newer menu has already started, the slot belongs to that one. Clearing it without this
    // test would leave Instance() null while a menu is still running.
    if (instance.get() == this) instance = {};
}

// Ends the loading stage, either from the timer set in openingSequence or through its bound
// handler name. The main menu does not appear at once but after a further delay.
void MenuManager::DeactivateLoadingPanel() {
    // The camera animation is switched on at the first pass only; later calls leave its enabled
    // state alone. The flag is set even when no animation is assigned.
    if (!firstTime) {
        if (auto* a = cameraAnimation.get()) a->setEnabled(true);
        firstTime = true;
    }
    SetActiveBannerInt(2);
    show(LoadingPanel, false);
    // At normal speed the menu appears 1.5 + 1.0 = 2.5 seconds after the opening, ahead of the
    // first banner at 4 seconds.
    invoke("activateMenuPanel", kMenuPanelDelay, [this] { activateMenuPanel(); });
}

void MenuManager::activateMenuPanel() {
    show(MainMenu, true);
    show(topbar, true);
}

void MenuManager::UpdateCoins() {
    // Reads the stored total and keeps no copy, so code that changes TotalCoins has to call this
    // afterwards for the top bar to follow.
    setText(totalCoinsText, std::to_string(keys::TotalCoins.read(engine().prefs())));
}

// ------------------------------------------------------------- forwarding

void MenuManager::ShowNotification(const std::string& s) {
    // Takes a text and therefore appears in neither handler table below, unlike the other notice
    // forwarders.
    notices_->ShowNotification(s);
}
void MenuManager::DisableNotification() {
    notices_->DisableNotification();
}
void MenuManager::noInternet() {
    notices_->noInternet();
}
void MenuManager::DisableNoInternet() {
    notices_->DisableNoInternet();
}
void MenuManager::InternetReachable() {
    notices_->InternetReachable();
}
void MenuManager::ShowBanner() {
    notices_->ShowBanner();
}
void MenuManager::HideBanner() {
    notices_->HideBanner();
}
void MenuManager::ShowInterstitail() {
    notices_->ShowInterstitail();
}
void MenuManager::SetActiveBannerInt(int a) {
    notices_->SetActiveBannerInt(a);
}

void MenuManager::CheckSettings() {
    settings_->CheckSettings();
}
void MenuManager::SetSound() {
    settings_->SetSound();
}
void MenuManager::SetMusic() {
    settings_->SetMusic();
}
void MenuManager::showFrontCamera() {
    settings_->showFrontCamera();
}
void MenuManager::showBackCamera() {
    settings_->showBackCamera();
}
void MenuManager::SetControls(int controls) {
    settings_->SetControls(controls);
}
void MenuManager::SelectSwapControls(int no) {
    settings_->SelectSwapControls(no);
}
void MenuManager::setQualitySettings(int no) {
    settings_->setQualitySettings(no);
}
void MenuManager::SettingTabBtn(int no) {
    settings_->SettingTabBtn(no);
}
void MenuManager::OpenPrivayPanel() {
    settings_->OpenPrivayPanel();
}
void MenuManager::PrivacyClick() {
    settings_->PrivacyClick();
}
void MenuManager::PAAccept() {
    settings_->PAAccept();
}
void MenuManager::PADecline() {
    settings_->PADecline();
}
void MenuManager::Rateus() {
    settings_->Rateus();
}
void MenuManager::Quit() {
    settings_->Quit();
}

void MenuManager::CheckLevels() {
    selection_->CheckLevels();
}
void MenuManager::checkModes() {
    selection_->checkModes();
}
void MenuManager::ShowCurrentLevel() {
    selection_->ShowCurrentLevel();
}
// openMode counts from 0, so the ordinal in each of these names is one higher than the index: the
// second mode passes 1 and the seventh passes 6.
void MenuManager::CheckSecondMode() {
    selection_->openMode(1);
}
void MenuManager::CheckThirdMode() {
    selection_->openMode(2);
}
void MenuManager::Check4thdMode() {
    selection_->openMode(3);
}
void MenuManager::Check5thdMode() {
    selection_->openMode(4);
}
void MenuManager::Check6thdMode() {
    selection_->openMode(5);
}
void MenuManager::Check7thdMode() {
    selection_->openMode(6);
}
void MenuManager::SelectMode(int no) {
    selection_->SelectMode(no);
}
void MenuManager::LoadLevel(int no) {
    selection_->LoadLevel(no);
}
void MenuManager::StartLevel() {
    selection_->StartLevel();
}
void MenuManager::ParkingJamMode() {
    selection_->ParkingJamMode();
}
void MenuManager::setloadingScene() {
    selection_->setloadingScene();
}

void MenuManager::checkVehicle() {
    garage_->checkVehicle();
}
void MenuManager::Checkvehicles() {
    garage_->Checkvehicles();
}
void MenuManager::Next() {
    garage_->Next();
}
void MenuManager::Previous() {
    garage_->Previous();
}
void MenuManager::SelectVehicle() {
    garage_->SelectVehicle();
}
void MenuManager::PurchaseVehicle() {
    garage_->PurchaseVehicle();
}
void MenuManager::WatchVideoUnlocksCar() {
    garage_->WatchVideoUnlocksCar();
}
void MenuManager::WatchVideoCoins() {
    garage_->WatchVideoCoins();
}
void MenuManager::WatchVideoFunction() {
    garage_->WatchVideoFunction();
}
void MenuManager::ShowRewardedVideo() {
    garage_->ShowRewardedVideo();
}
// Reached by its handler name and also through the callback that openingSequence gives to the ad
// caller.
void MenuManager::GiveCarByAd() {
    garage_->GiveCarByAd();
}
void MenuManager::CustomizeVehicle() {
    shop_->CustomizeVehicle();
}
void MenuManager::opengarage() {
    garage_->opengarage();
}
void MenuManager::menuToGarage() {
    garage_->menuToGarage();
}
void MenuManager::GarageBackBtn() {
    garage_->GarageBackBtn();
}
void MenuManager::changeCamAnimation(int no) {
    garage_->changeCamAnimation(no);
}
void MenuManager::changeHeight(float h) {
    garage_->changeHeight(h);
}
void MenuManager::changeDistance(float d) {
    garage_->changeDistance(d);
}
// Called by the five-frame poll when a reward is recorded, and also available by name.
void MenuManager::CheckRewardAd() {
    garage_->CheckRewardAd();
}
void MenuManager::GivesCoins(int n) {
    garage_->GivesCoins(n);
}

// Shared by the Escape key in update and the handler named "Back".
void MenuManager::Back() {
    back_->Back();
}

// ---------------------------------------------------- scenario exposure

void MenuManager::bindHandlers() {
    using Fn = void (MenuManager::*)();
    using IntFn = void (MenuManager::*)(int);
    // clang-format off
    static const std::pair<const char*, Fn> plain[] = {
        {"DeactivateLoadingPanel", &MenuManager::DeactivateLoadingPanel},
        {"activateMenuPanel", &MenuManager::activateMenuPanel},
        {"UpdateCoins", &MenuManager::UpdateCoins},
        {"DisableNotification", &MenuManager::DisableNotification},
        {"noInternet", &MenuManager::noInternet},
        {"DisableNoInternet", &MenuManager::DisableNoInternet},
        {"InternetReachable", &MenuManager::InternetReachable},
        {"ShowBanner", &MenuManager::ShowBanner},
        {"HideBanner", &MenuManager::HideBanner},
        {"ShowInterstitail", &MenuManager::ShowInterstitail},
        {"CheckSettings", &MenuManager::CheckSettings},
        {"SetSound", &MenuManager::SetSound},
        {"SetMusic", &MenuManager::SetMusic},
        {"showFrontCamera", &MenuManager::showFrontCamera},
        {"showBackCamera", &MenuManager::showBackCamera},
        {"OpenPrivayPanel", &MenuManager::OpenPrivayPanel},
        {"PrivacyClick", &MenuManager::PrivacyClick},
        {"PAAccept", &MenuManager::PAAccept},
        {"PADecline", &MenuManager::PADecline},
        {"Rateus", &MenuManager::Rateus},
        {"Quit", &MenuManager::Quit},
        {"CheckLevels", &MenuManager::CheckLevels},
        {"checkModes", &MenuManager::checkModes},
        {"ShowCurrentLevel", &MenuManager::ShowCurrentLevel},
        {"CheckSecondMode", &MenuManager::CheckSecondMode},
        {"CheckThirdMode", &MenuManager::CheckThirdMode},
        {"Check4thdMode", &MenuManager::Check4thdMode},
        {"Check5thdMode", &MenuManager::Check5thdMode},
        {"Check6thdMode", &MenuManager::Check6thdMode},
        {"Check7thdMode", &MenuManager::Check7thdMode},
        {"StartLevel", &MenuManager::StartLevel},
        {"ParkingJamMode", &MenuManager::ParkingJamMode},
        {"setloadingScene", &MenuManager::setloadingScene},
        {"checkVehicle", &MenuManager::checkVehicle},
        {"Checkvehicles", &MenuManager::Checkvehicles},
        {"Next", &MenuManager::Next},
        {"Previous", &MenuManager::Previous},
        {"SelectVehicle", &MenuManager::SelectVehicle},
        {"PurchaseVehicle", &MenuManager::PurchaseVehicle},
        {"WatchVideoUnlocksCar", &MenuManager::WatchVideoUnlocksCar},
        {"WatchVideoCoins", &MenuManager::WatchVideoCoins},
        {"WatchVideoFunction", &MenuManager::WatchVideoFunction},
        {"ShowRewardedVideo", &MenuManager::ShowRewardedVideo},
        {"GiveCarByAd", &MenuManager::GiveCarByAd},
        {"CustomizeVehicle", &MenuManager::CustomizeVehicle},
        {"opengarage", &MenuManager::opengarage},
        {"menuToGarage", &MenuManager::menuToGarage},
        {"GarageBackBtn", &MenuManager::GarageBackBtn},
        {"CheckRewardAd", &MenuManager::CheckRewardAd},
        {"Back", &MenuManager::Back},
    };
    // Handlers with one int argument need their own table because their member pointer type
    // differs. A new handler can be reached by name only once it has an entry in the table that
    // matches its signature.
    static const std::pair<const char*, IntFn> withInt[] = {
        {"SetControls", &MenuManager::SetControls},
        {"SelectSwapControls", &MenuManager::SelectSwapControls},
        {"setQualitySettings", &MenuManager::setQualitySettings},
        {"SettingTabBtn", &MenuManager::SettingTabBtn},
        {"SetActiveBannerInt", &MenuManager::SetActiveBannerInt},
        {"SelectMode", &MenuManager::SelectMode},
        {"LoadLevel", &MenuManager::LoadLevel},
        {"changeCamAnimation", &MenuManager::changeCamAnimation},
        {"GivesCoins", &MenuManager::GivesCoins},
    };
    // clang-format on
    for (auto& [name, fn] : plain)
        bindHandler(name, [this, fn = fn] { (this->*fn)(); });
    // `fn = fn` copies the member pointer into the lambda; a structured binding could not be
    // captured by plain name before C++20.
    for (auto& [name, fn] : withInt)
        bindHandler(name, [this, fn = fn](int v) { (this->*fn)(v); });
    // The shop registers the handlers of its customization families itself, so they are missing
    // from the tables above.
    shop_->bindHandlers();
    // These two take a float, while the handler delivers an int. Named calls can therefore pass
    // whole numbers only: 7 arrives as 7.0.
    bindHandler("changeHeight", [this](int h) { changeHeight(float(h)); });
    bindHandler("changeDistance", [this](int d) { changeDistance(float(d)); });
}

// Publishes state as getters by name. Each one reads through a pointer at the time it is asked, so
// the value is current, and the getters are valid only while this menu exists.
void MenuManager::exposeState() {
    auto i64 = [](int v) { return FieldValue(static_cast<int64_t>(v)); };
    // Not static, unlike the handler tables: the entries are addresses of this menu's own fields,
    // and a static table would keep pointing at the first menu.
    const std::pair<const char*, const int*> ints[] = {
        {"activeBannerInt", &activeBannerInt},
        {"RewardStatus", &RewardStatus},
        {"mode", &mode},
        {"levelsunlock", &levelsunlock},
        {"currentvehicle", &currentvehicle},
        {"currentbodycolor", &currentbodycolor},
        {"currentwindocolor", &currentwindocolor},
        {"currentrimcolor", &currentrimcolor},
        {"currentcalipercolor", &currentcalipercolor},
        {"currentspoilercolor", &currentspoilercolor},
        {"currentcambersetting", &currentcambersetting},
        {"currentsuspensionsettings", &currentsuspensionsettings},
    };
    // Kept apart from the ints so that these values are published as true or false and not as
    // numbers.
    const std::pair<const char*, const bool*> bools[] = {
        {"internetAvailable", &internetAvailable},
        {"sound", &sound},
        {"music", &music},
        {"frontCamShow", &frontCamShow},
        {"backCamShow", &backCamShow},
        {"firstTime", &firstTime},
        {"parkingjam", &parkingjam},
        {"fromMenu", &fromMenu},
    };
    // Name and pointer are copied out of the local array, so the lambdas stay valid after the
    // array is gone.
    for (auto [name, p] : ints)
        exposeField(name, [p, i64] { return i64(*p); });
    for (auto [name, p] : bools)
        exposeField(name, [p] { return FieldValue(*p); });
    // -1 stands for no vehicle data, which keeps that case apart from a vehicle whose `no` is 0.
    exposeField("data", [this, i64] {
        const vehicledata* d = data.get();
        return i64(d ? d->no : -1);
    });
    // 0 is returned both for a missing animation and for a parameter that really is 0, so the two
    // cannot be told apart here.
    exposeField("cameraView", [this, i64] {
        auto* a = cameraAnimation.get();
        return i64(a ? a->getInt("no") : 0);
    });
}

}  // namespace parkline
