// The scenes' one door to advertising. Callers go through Instance() and skip
// the call when it is null; the ad call points fill the operations in.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PersistentInstance.h"

namespace parkline {

class AdsCallerManager : public platform::Component {
public:
    std::string_view className() const override { return "AdsCallerManager"; }

    // The surviving manager, or nullptr when the scene set holds none.
    static AdsCallerManager* Instance() {
        return platform::PersistentInstance<AdsCallerManager>::instance();
    }

    virtual void ShowInterstitial() {}
    virtual void ShowBottomBanner() {}
    virtual void HideBottomBanner() {}
    virtual void RewardedAdShowMultiple() {}
};

}  // namespace parkline
