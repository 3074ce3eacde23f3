/*
 * Runs the scene's panels, bottom banner and delayed steps around a puzzle level. A finished level
 * goes from CompleteLevel() to completionStep() and then CompletetheLevel(), while Home() ends in
 * homeStep() and a scene load. Either may first pass through pauseThen(), which parks its step in
 * functionNo for AdBreakPanelOFF() to carry out a second later. The banner wish in activeBannerInt
 * is shared by SetActiveBannerInt(), which acts on it at once, and update(), which keeps enforcing
 * a hidden one.
 */
#include "parkingjam/ParkingjamMnager.h"

#include <exception>
#include <string>
#include <utility>

#include "ads/AdsCallerManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "startup/CustomAnalytics.h"
#include "state/Keys.h"

namespace parkline {

namespace {

using platform::FieldValue;

constexpr int kBannerCheckFrames = 5;
constexpr double kAdBreakSeconds = 1.0;
constexpr double kCompletePanelSeconds = 2.0;
constexpr double kNoInternetSeconds = 2.0;

// Banner calls are skipped without the ad object; a failure inside is ignored.
void banner(void (AdsCallerManager::*call)()) {
    auto* ads = AdsCallerManager::Instance();
    if (!ads) return;
    // A failure is logged and control returns, so the panel or scene step after the banner call
    // still runs.
    try {
        (ads->*call)();
    } catch (const std::exception& e) {
        platform::Log::warning(std::string("Banner call failed: ") + e.what());
    }
}

}  // namespace

void ParkingjamMnager::awake() {
    engine().clock().setTimeScale(1);
    for (auto* panel : {&pausePanel, &CompletePanel, &InternetNotAvailable, &LoadingPanel})
        platform::GameObject::setActive(*panel, false);
    SetActiveBannerInt(0);
    bindAll();
}

void ParkingjamMnager::start() {
    SetActiveBannerInt(1);
}

void ParkingjamMnager::update() {
    // Works on one frame in five and repeats just the hiding calls; with a wish of 1 or 2 the
    // bottom banner is left alone here.
    if (engine().clock().frameCount() % kBannerCheckFrames != 0) return;
    banner(&AdsCallerManager::HideTopBanner);
    if (activeBannerInt == 0) banner(&AdsCallerManager::HideBottomBanner);
}

bool ParkingjamMnager::reachable() {
    internetAvailable = engine().device().online;
    return internetAvailable;
}

// There is one slot, so a later request replaces the waiting one: Home() during the completion
// pause drops the completion. Without the cancel, the old timer would run the new step before its
// second is up.
void ParkingjamMnager::pauseThen(Pending step) {
    engine().clock().setTimeScale(1);
    functionNo = static_cast<int>(step);
    cancelInvoke("AdBreakPanelOFF");
    invoke("AdBreakPanelOFF", kAdBreakSeconds, [this] { AdBreakPanelOFF(); });
}

// With an interval of 3, level 6 leaves 0 and waits if the device is online, while level 7 leaves
// 1 and goes straight on. An interval of 0 is split off because a remainder by 0 is undefined.
void ParkingjamMnager::CompleteLevel() {
    // With 0 the remainder is taken as the level number itself.
    const int remainder =
        showInterstitialAfterLevels == 0 ? levelno : levelno % showInterstitialAfterLevels;
    if (remainder == 0 && reachable()) {
        pauseThen(Pending::Complete);
        return;
    }
    completionStep();
}

void ParkingjamMnager::completionStep() {
    startup::CustomAnalytics::eventMessage("parkinhjam_" + std::to_string(levelno) + "_clear");
    platform::GameObject::setActive(pauseBtn, false);
    platform::GameObject::setActive(pausePanel, false);
    // A level that paused first shows its panel about three seconds after finishing, 1 + 2.
    invoke("CompletetheLevel", kCompletePanelSeconds, [this] { CompletetheLevel(); });
}

void ParkingjamMnager::CompletetheLevel() {
    SetActiveBannerInt(2);
    platform::GameObject::setActive(CompletePanel, true);
}

void ParkingjamMnager::AdBreakPanelOFF() {
    const int step = functionNo;
    // Cleared before the step runs, so a repeated call finds 0 and does nothing.
    functionNo = 0;
    if (step == static_cast<int>(Pending::Home)) homeStep();
    if (step == static_cast<int>(Pending::Complete)) completionStep();
}

void ParkingjamMnager::LevelSkipped() {
    if (skipLevel) skipLevel();
}

void ParkingjamMnager::Home() {
    state::keys::ShowAd.write(engine().prefs(), 1);
    SetActiveBannerInt(0);
    // Offline the menu loads at once; online the panels stay as they are during the pause.
    if (!reachable()) {
        homeStep();
        return;
    }
    pauseThen(Pending::Home);
}

void ParkingjamMnager::homeStep() {
    platform::GameObject::setActive(CompletePanel, false);
    platform::GameObject::setActive(pausePanel, false);
    platform::GameObject::setActive(LoadingPanel, true);
    engine().loadScene("MainMenu");
}

void ParkingjamMnager::PauseBtn() {
    SetActiveBannerInt(2);
}

void ParkingjamMnager::Resume() {
    // No banner call is needed, since the 2 set by PauseBtn() left the bottom banner as it was.
    activeBannerInt = 1;
}

void ParkingjamMnager::HideNextBtn() {
    platform::GameObject::setActive(nextBtn, false);
}

void ParkingjamMnager::noInternet() {
    // Restarts the timer, so a second call gives the panel its full two seconds again.
    cancelInvoke("DisableNoInternet");
    platform::GameObject::setActive(InternetNotAvailable, true);
    invoke("DisableNoInternet", kNoInternetSeconds, [this] { DisableNoInternet(); });
}

void ParkingjamMnager::DisableNoInternet() {
    platform::GameObject::setActive(InternetNotAvailable, false);
}

void ParkingjamMnager::SetActiveBannerInt(int a) {
    activeBannerInt = a;
    banner(&AdsCallerManager::HideTopBanner);
    if (a == 0) banner(&AdsCallerManager::HideBottomBanner);
    if (a == 1) banner(&AdsCallerManager::ShowBottomBanner);
}

void ParkingjamMnager::bindAll() {
    using Fn = void (ParkingjamMnager::*)();
    // clang-format off
    static const std::pair<const char*, Fn> plain[] = {
        {"CompleteLevel", &ParkingjamMnager::CompleteLevel},
        {"LevelSkipped", &ParkingjamMnager::LevelSkipped},
        {"Home", &ParkingjamMnager::Home},
        {"PauseBtn", &ParkingjamMnager::PauseBtn},
        {"Resume", &ParkingjamMnager::Resume},
        {"HideNextBtn", &ParkingjamMnager::HideNextBtn},
        {"noInternet", &ParkingjamMnager::noInternet},
        {"DisableNoInternet", &ParkingjamMnager::DisableNoInternet},
        {"AdBreakPanelOFF", &ParkingjamMnager::AdBreakPanelOFF},
        {"CompletetheLevel", &ParkingjamMnager::CompletetheLevel},
    };
    // clang-format on
    for (auto& [name, fn] : plain)
        bindHandler(name, [this, fn = fn] { (this->*fn)(); });
    bindHandler("SetActiveBannerInt", [this](int a) { SetActiveBannerInt(a); });
    auto i64 = [](int v) { return FieldValue(int64_t(v)); };
    // The getters read the member when called, so they report its current value, not the one at
    // binding.
    exposeField("functionNo", [this, i64] { return i64(functionNo); });
    exposeField("levelno", [this, i64] { return i64(levelno); });
    exposeField("showInterstitialAfterLevels",
                [this, i64] { return i64(showInterstitialAfterLevels); });
    exposeField("internetAvailable", [this] { return FieldValue(internetAvailable); });
    exposeField("activeBannerInt", [this, i64] { return i64(activeBannerInt); });
}

}  // namespace parkline
