// The scenes' one door to advertising. Callers go through Instance() and skip
// the call when it is null; the ad call points fill the operations in.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/PersistentInstance.h"
#include "platform/core/Ref.h"

namespace parkline {

class AdsCallerManager : public platform::Component {
public:
    std::string_view className() const override { return "AdsCallerManager"; }

    // The surviving manager, or nullptr when the scene set holds none.
    static AdsCallerManager* Instance() {
        return platform::PersistentInstance<AdsCallerManager>::instance();
    }

    // 0: the next reward is a plain one; 1: it unlocks the menu's selected vehicle.
    int rewardStatus = 0;

    virtual void ShowInterstitial() {}
    virtual void RewardedAdShowMultiple() {}
    virtual void GiveReward() {}
    virtual void ShowBottomBanner() {}
    virtual void HideBottomBanner() {}
    virtual void ShowTopBanner() {}
    virtual void HideTopBanner() {}

    // The menu's vehicle grant, run when a reward is recorded in the menu scene
    // with rewardStatus 1. Ads know no menu code: the menu controller registers
    // it when it starts; it is skipped once `owner` is gone.
    void setMenuVehicleGrant(platform::Ref<platform::Component> owner, std::function<void()> grant) {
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
    platform::Ref<platform::Component> grantOwner_;
    std::function<void()> grant_;
};

}  // namespace parkline
