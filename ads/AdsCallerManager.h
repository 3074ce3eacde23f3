// The scenes' one door to advertising. Callers go through Instance() and skip
// the call when it is null. Each request puts the ad-break panel up for 3 s
// of real time; interstitials follow 0.7 s later, rewarded advertisements at
// once. An earned reward is recorded as "RewardWatch" 1 after 0.7 s of real
// time; the scene that asked grants it from its own poll.
//
// Reward kind: `rewardStatus` says what the next rewarded request is for
// (1: the menu's selected vehicle, 0: anything else). Each request takes the
// kind and leaves `rewardStatus` at 0, so a vehicle offer whose advertisement
// never pays cannot turn a later coin or colour reward into vehicle progress.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Ref.h"

namespace parkline {

class SampleAdsCalling;

class AdsCallerManager : public platform::Component {
public:
    static constexpr double kAdBreakSeconds = 3.0;  // real time
    static constexpr double kRoutineWait = 0.7;     // real time
    static constexpr int kMenuSceneIndex = 1;

    AdsCallerManager();
    std::string_view className() const override { return "AdsCallerManager"; }

    // The surviving manager, or nullptr when the scene set holds none.
    static AdsCallerManager* Instance() {
        return platform::PersistentInstance<AdsCallerManager>::instance();
    }

    platform::Ref<platform::GameObject> adBreak;  // the ad-break panel
    platform::Ref<SampleAdsCalling> AdsCalling;   // forwards every advertisement call
    // 0: the next reward is a plain one; 1: it unlocks the menu's selected vehicle.
    int rewardStatus = 0;

    virtual void ShowInterstitial();
    virtual void RewardedAdShowMultiple();
    virtual void GiveReward();
    virtual void ShowBottomBanner();
    virtual void HideBottomBanner();
    virtual void ShowTopBanner() {}
    virtual void HideTopBanner() {}
    // The scheduled end of an ad break.
    void AdBreakPanelOFF();
    // The ad-break panel or an advertisement is over the scene.
    bool coversScreen() const;

    // The first manager stays across scene loads; a later copy removes its object.
    void awake() override;

    // The menu's vehicle grant, run when a reward is recorded in the menu scene
    // with rewardStatus 1. Ads know no menu code: the menu controller registers
    // it when it starts; it is skipped once `owner` is gone.
    void setMenuVehicleGrant(platform::Ref<platform::Component> owner,
                             std::function<void()> grant) {
        grantOwner_ = std::move(owner);
        grant_ = std::move(grant);
    }

protected:
    // Runs the registered grant if its owner still exists; false otherwise.
    bool runMenuVehicleGrant() {
        if (!grantOwner_.get() || !grant_) return false;
        grant_();
        return true;
    }

private:
    void adBreakOn();
    platform::Routine interstitialRoutine();
    platform::Routine recordReward();

    platform::Ref<platform::Component> grantOwner_;
    std::function<void()> grant_;
    int requestKind_ = 0;  // rewardStatus as the last rewarded request found it
};

}  // namespace parkline
