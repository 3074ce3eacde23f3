/*
 * Turns a scene's ad request into an ad-break panel plus a call to the forwarder, and turns an
 * earned reward into a stored flag. A rewarded request travels through SampleAdsCalling to
 * AdManager and comes back as GiveReward(). In between, requestKind_ remembers what the reward is
 * for.
 */
#include "ads/AdsCallerManager.h"

#include "ads/SampleAdsCalling.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "state/Keys.h"

namespace parkline {

namespace keys = state::keys;

AdsCallerManager::AdsCallerManager() {
    using A = AdsCallerManager;
    bindOperations<A>({
        {"ShowInterstitial", &A::ShowInterstitial},
        {"RewardedAdShowMultiple", &A::RewardedAdShowMultiple},
        {"GiveReward", &A::GiveReward},
        {"ShowBottomBanner", &A::ShowBottomBanner},
        {"HideBottomBanner", &A::HideBottomBanner},
        {"ShowTopBanner", &A::ShowTopBanner},
        {"HideTopBanner", &A::HideTopBanner},
        {"AdBreakPanelOFF", &A::AdBreakPanelOFF},
    });
    exposeField("rewardStatus", [this] { return platform::FieldValue(int64_t(rewardStatus)); });
}

void AdsCallerManager::awake() {
    platform::PersistentInstance<AdsCallerManager>::claim(*this);
}

void AdsCallerManager::adBreakOn() {
    // A break at 0 s and another at 2 s both schedule an end, so the panel goes at 3 s, one second
    // into the second break.
    if (platform::GameObject* panel = adBreak.get()) panel->setActive(true);
    // Each ad break schedules its own end; the first one due hides the panel.
    invokeReal("AdBreakPanelOFF", kAdBreakSeconds, [this] { AdBreakPanelOFF(); });
}

void AdsCallerManager::AdBreakPanelOFF() {
    if (platform::GameObject* panel = adBreak.get()) panel->setActive(false);
}

bool AdsCallerManager::coversScreen() const {
    if (const platform::GameObject* panel = adBreak.get(); panel && panel->activeSelf())
        return true;
    const platform::AdService* service = platform::AdServiceHost::of(engine());
    return service && service->cardShown();
}

void AdsCallerManager::ShowInterstitial() {
    platform::Log::error("Showing Interstitial Ad...");
    adBreakOn();
    startRoutine(interstitialRoutine());
}

platform::Routine AdsCallerManager::interstitialRoutine() {
    co_await platform::waitRealSeconds(kRoutineWait);
    // The reference is looked up after the wait, because the forwarder may have gone in the
    // meantime.
    if (SampleAdsCalling* calling = AdsCalling.get()) calling->callInterAD();
}

void AdsCallerManager::RewardedAdShowMultiple() {
    // With rewardStatus 1 this leaves requestKind_ 1 and rewardStatus 0. A following plain request
    // overwrites requestKind_ with 0, so an unpaid vehicle offer does not carry over.
    requestKind_ = std::exchange(rewardStatus, 0);
    adBreakOn();
    if (SampleAdsCalling* calling = AdsCalling.get()) calling->giveReward();
}

void AdsCallerManager::GiveReward() {
    startRoutine(recordReward());
}

// Stores the flag for every reward, vehicle or not. The two kinds are joined with | and not ||, so
// both are reset even when the first is already 1.
platform::Routine AdsCallerManager::recordReward() {
    co_await platform::waitRealSeconds(kRoutineWait);
    keys::RewardWatch.write(engine().prefs(), 1);
    // The kind belongs to the request this reward answers (or was set
    // without one); either way it is used up here.
    const bool vehicle = (std::exchange(requestKind_, 0) | std::exchange(rewardStatus, 0)) == 1;
    // The scene is checked after the wait, so the one active then decides. The kind is already
    // used up, so a grant that cannot run is not tried again.
    if (vehicle && engine().activeSceneIndex() == kMenuSceneIndex) runMenuVehicleGrant();
}

void AdsCallerManager::ShowBottomBanner() {
    platform::Log::error("Showing Banner Ad...");
    if (SampleAdsCalling* calling = AdsCalling.get()) calling->showBanner();
}

void AdsCallerManager::HideBottomBanner() {
    if (SampleAdsCalling* calling = AdsCalling.get()) calling->hideBanner();
    platform::Log::error("Hiding Banner Ad...");
}

}  // namespace parkline
