// Forwards the ad call points to AdManager::Instance() and owns the rewarded
// request: one reward listener at a time, however often the player asks.
// Every call does nothing when there is no manager.
#pragma once

#include "platform/core/Component.h"

namespace parkline {

class SampleAdsCalling : public platform::Component {
public:
    static constexpr double kNothingReadyWait = 1.0;  // game seconds

    SampleAdsCalling();
    std::string_view className() const override { return "SampleAdsCalling"; }

    void callInterAD();
    void showBanner();
    void hideBanner();
    // Replaces the reward listeners with the one that records the reward,
    // then runs callRewardedAD().
    void giveReward();

private:
    platform::Routine callRewardedAD();
};

}  // namespace parkline
