// The ad call points: ad breaks, rewarded requests and the reward record.
#include <gtest/gtest.h>

#include "ads/SampleAdsCalling.h"
#include "tests/ads/AdsWorld.h"

namespace ads_test {
namespace {

TEST(AdsCallerManager, AnAdBreakLastsThreeRealSecondsEvenWithTheGateClosed) {
    AdsWorld w;
    w.manager().isAdshow = false;
    // A long wait keeps the manager from opening the gate again by itself while the ad break runs.
    w.manager().adTime = 100;
    w.t.engine.clock().setTimeScale(0);  // paused: real time still runs
    w.caller().ShowInterstitial();
    EXPECT_TRUE(w.adBreakShown());
    EXPECT_TRUE(w.log.contains(platform::LogLevel::Error, "Showing Interstitial Ad..."));
    // 2.9 s and then 0.2 s put the checks at 2.9 and 3.1 s, either side of the three seconds. If
    // the break counted game time, the paused clock would leave it up for good.
    w.seconds(2.9);
    EXPECT_TRUE(w.adBreakShown());
    EXPECT_EQ(w.count("Inter Ad Called"), 1);  // asked 0.7 s in, gate closed
    w.seconds(0.2);
    EXPECT_FALSE(w.adBreakShown());
    EXPECT_FALSE(w.service->cardShown());
}

TEST(AdsCallerManager, AnInterstitialFollowsTheAdBreakAfterAMoment) {
    AdsWorld w;
    w.caller().ShowInterstitial();
    // The manager is asked 0.7 s after the call, so the checks fall at 0.65 s (39 frames) and 0.75
    // s (45 frames).
    w.seconds(0.65);
    EXPECT_FALSE(w.service->cardShown());
    w.seconds(0.1);
    EXPECT_TRUE(w.service->cardShown());
}

TEST(AdsCallerManager, TwoRewardedRequestsKeepOneListenerAndRecordOneReward) {
    LocalAdConfig c;
    c.rewardAfter = 1;
    AdsWorld w(c);
    w.caller().RewardedAdShowMultiple();
    w.frames(1);
    w.caller().RewardedAdShowMultiple();  // the card is still on screen
    // A second listener would record the one reward twice, so a repeated request must leave
    // exactly one in the list.
    EXPECT_EQ(w.manager().OnRewardAdReward.size(), 1u);
    EXPECT_EQ(w.count("Rewarded Status:False"), 1);
    // The reward needs about 1 s to be earned, 0.5 s to be raised and 0.7 s to be recorded, 2.2 s
    // in all.
    w.seconds(2.5);
    EXPECT_EQ(w.count("The reward ad earned."), 1);
    EXPECT_EQ(w.rewardWatch(), 1);
    // RewardWatch is a flag that would already be 1, so a second recording would go unseen.
    // Setting it back to 0 makes one visible.
    w.t.prefs.setInt("RewardWatch", 0);  // the scene grants it
    w.seconds(3);
    EXPECT_EQ(w.rewardWatch(), 0);  // nothing recorded a second time
}

TEST(AdsCallerManager, ARewardedRequestUnpausesTheGame) {
    AdsWorld w;
    w.t.engine.clock().setTimeScale(0);
    w.caller().RewardedAdShowMultiple();
    // No frame has run, so the call itself restores the time scale. It has to, because the
    // half-second wait before the reward is raised counts game time and would never end at scale
    // 0.
    EXPECT_EQ(w.t.engine.clock().timeScale(), 1.0);
    EXPECT_EQ(w.count("Rewarded Status:True"), 1);
}

TEST(AdsCallerManager, TheMenuGrantsTheVehicleOnlyForAVehicleReward) {
    for (int status : {1, 0}) {
        AdsWorld w;
        w.load("MainMenu");
        Counter& menu = w.sceneCounter();
        // The grant is registered together with a reference to its owner, which lets the caller
        // tell later whether the menu it belongs to still exists.
        w.caller().setMenuVehicleGrant(menu.ref(), [&menu] { ++menu.calls; });
        w.caller().rewardStatus = status;
        w.caller().RewardedAdShowMultiple();
        w.seconds(0.5);
        EXPECT_EQ(w.rewardWatch(), 0) << status;  // 0.5 s game + 0.7 s real first
        w.seconds(1.5);
        EXPECT_EQ(w.rewardWatch(), 1) << status;
        // With status 1 the grant must run once and with status 0 not at all, so the expected
        // number of calls equals the status itself.
        EXPECT_EQ(menu.calls, status) << status;
        EXPECT_EQ(w.caller().rewardStatus, 0) << status;
    }
}

TEST(AdsCallerManager, AVehicleGrantOfAMenuThatIsGoneIsSkipped) {
    AdsWorld w;
    w.load("MainMenu");
    int oldGrants = 0;
    // The callback counts in a local variable and not in the menu's counter, which is destroyed by
    // the next load. A grant that ran by mistake would then show up as a count and not touch a
    // dead object.
    w.caller().setMenuVehicleGrant(w.sceneCounter().ref(), [&oldGrants] { ++oldGrants; });
    w.load("GameScene");
    // Being back in a scene named "MainMenu" satisfies the scene condition, so only the dead owner
    // can stop the old grant.
    w.load("MainMenu");  // a new menu that has not registered its grant
    w.caller().rewardStatus = 1;
    w.caller().RewardedAdShowMultiple();
    w.seconds(2);
    EXPECT_EQ(w.rewardWatch(), 1);
    EXPECT_EQ(oldGrants, 0);
}

TEST(AdsCallerManager, AVehicleRewardOutsideTheMenuGrantsNoVehicle) {
    AdsWorld w;
    w.load("GameScene");
    Counter& scene = w.sceneCounter();
    // The owner is alive and the status will be 1, which leaves the active scene as the one reason
    // for the grant not to run.
    w.caller().setMenuVehicleGrant(scene.ref(), [&scene] { ++scene.calls; });
    w.caller().rewardStatus = 1;
    w.caller().RewardedAdShowMultiple();
    w.seconds(2);
    EXPECT_EQ(w.rewardWatch(), 1);
    EXPECT_EQ(scene.calls, 0);
}

// A vehicle offer whose advertisement never pays must not turn the next
// plain reward into vehicle progress.
TEST(AdsCallerManager, AVehicleOfferThatNeverPaidLeavesTheNextRewardPlain) {
    LocalAdConfig c;
    c.rewardedAction = Action::CloseEarly;
    AdsWorld w(c);
    w.load("MainMenu");
    Counter& menu = w.sceneCounter();
    w.caller().setMenuVehicleGrant(menu.ref(), [&menu] { ++menu.calls; });
    w.caller().rewardStatus = 1;  // the vehicle offer
    w.caller().RewardedAdShowMultiple();
    w.seconds(2);
    ASSERT_EQ(w.count("The reward ad closed."), 1);
    EXPECT_EQ(w.rewardWatch(), 0);
    c.rewardedAction = Action::Watch;
    w.service->setConfig(c);
    w.caller().RewardedAdShowMultiple();  // the coin offer leaves rewardStatus alone
    w.seconds(2);
    EXPECT_EQ(w.rewardWatch(), 1);
    // The status of 1 set for the first offer must have been dropped when that offer ended without
    // a reward; otherwise this plain reward would have called the grant.
    EXPECT_EQ(menu.calls, 0);
}

TEST(AdsCallerManager, ARewardOnItsWayIsRecordedAcrossASceneLoad) {
    AdsWorld w;
    w.caller().RewardedAdShowMultiple();
    w.seconds(0.8);  // reported and raised; the 0.7 s record wait is running
    ASSERT_EQ(w.rewardWatch(), 0);
    // The remaining wait has to run on an object that outlives the splash scene. Had it belonged
    // to the scene, the load would have ended it and the watched advertisement would have paid
    // nothing.
    w.load("GameScene");
    w.seconds(1);
    EXPECT_EQ(w.rewardWatch(), 1);
}

TEST(AdsCallerManager, TopBannerCallsChangeNothing) {
    AdsWorld w;
    w.caller().ShowTopBanner();
    w.frames(1);
    EXPECT_FALSE(w.service->bannerShown());
    w.caller().ShowBottomBanner();
    w.frames(1);
    ASSERT_TRUE(w.service->bannerShown());
    w.caller().HideTopBanner();
    w.caller().ShowTopBanner();
    w.frames(1);
    EXPECT_TRUE(w.service->bannerShown());
    // Vertical 0 is the bottom placement, so the banner is still the one asked for and the top
    // calls neither hid nor moved it.
    EXPECT_EQ(w.service->bannerPlacement().vertical, 0);
    w.caller().HideBottomBanner();
    w.frames(1);
    EXPECT_FALSE(w.service->bannerShown());
    EXPECT_TRUE(w.log.contains(platform::LogLevel::Error, "Hiding Banner Ad..."));
}

TEST(AdsCallerManager, TheObjectsAreMadeOnceAndOutliveSceneLoads) {
    AdsWorld w;
    AdsCallerManager* first = AdsCallerManager::Instance();
    w.load("MainMenu");
    w.load("GameScene");
    EXPECT_EQ(AdsCallerManager::Instance(), first);
    EXPECT_NE(first->AdsCalling.get(), nullptr);
    EXPECT_NE(first->adBreak.get(), nullptr);
    // Each of the three scenes calls AdObjects::ensure when it is built. A second manager would
    // have initialised the service again and raised this count, even if it had been removed
    // afterwards.
    EXPECT_EQ(w.count("CT>> Initialization succeeded."), 1);
}

TEST(AdObjects, ARunWithoutAServiceHasNoAdvertisingObjects) {
    // The bare engine has no service installed. The null instances below also require that those
    // made by earlier tests in this process went away with their engines.
    testing_support::TestEngine t;
    EXPECT_FALSE(parkline::AdObjects::ensure(t.engine));
    EXPECT_EQ(AdsCallerManager::Instance(), nullptr);
    EXPECT_EQ(AdManager::Instance(), nullptr);
}

}  // namespace
}  // namespace ads_test
