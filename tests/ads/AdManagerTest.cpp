// The ad manager against the local service, clock stepped by hand.
#include <gtest/gtest.h>

#include "tests/ads/AdsWorld.h"

namespace ads_test {
namespace {

// The AdsWorld constructor has already loaded the splash scene and stepped three frames, so both
// load requests are answered before the body starts. Counting exactly one line of each also
// catches a request that was sent twice.
TEST(AdManager, StartsTheServiceAndRequestsOneOfEachKind) {
    AdsWorld w;
    EXPECT_EQ(w.count("CT>> Initialization succeeded."), 1);
    EXPECT_EQ(w.count("CT>> The reward ad is loaded."), 1);
    EXPECT_EQ(w.count("CT>> The interstitial ad is loaded."), 1);
    EXPECT_EQ(w.manager().buildType, "test");
    EXPECT_EQ(w.service->environment(), "test");
}

TEST(AdManager, AdTimeZeroReopensTheGateInTheFirstFrameAfterAClose) {
    AdsWorld w;
    // adTime is the wait, in game seconds, between a close and the gate opening again. With 0 the
    // gate still shuts for the frame of the close, which is why the next two checks differ by a
    // single frame.
    w.manager().adTime = 0;
    w.manager().ShowInterstitial();
    w.frames(1);
    ASSERT_TRUE(w.service->cardShown());
    w.service->closeCard();
    w.frames(1);  // the close arrives at the end of this frame
    EXPECT_FALSE(w.manager().isAdshow);
    w.frames(1);
    EXPECT_TRUE(w.manager().isAdshow);
    w.manager().ShowInterstitial();  // the service has loaded the next one by itself
    w.frames(1);
    EXPECT_EQ(w.count("CT>> The interstitial ad is shown."), 2);
}

TEST(AdManager, ABlockedGateLogsOnceAndRequestsNothing) {
    LocalAdConfig c;
    // Without the service's own reloading, an interstitial could become ready again only because
    // the manager asked for one. That is what lets the later ready() check prove that the blocked
    // call requested nothing.
    c.autoreload = false;
    AdsWorld w(c);
    w.manager().adTime = 10;
    w.manager().ShowInterstitial();
    w.frames(1);
    w.service->closeCard();
    w.seconds(5);
    // The first, successful show logged the same text, so it has to go before the blocked call is
    // counted.
    w.log.clear();
    w.manager().ShowInterstitial();
    w.seconds(1);
    EXPECT_EQ(w.count("Inter Ad Called"), 1);
    EXPECT_FALSE(w.service->ready(platform::AdKind::Interstitial));  // no load asked for
    EXPECT_FALSE(w.service->cardShown());
    // The steps since the close add up to 5 + 1 + 5 = 11 s, just past the 10 s wait, while the
    // blocked call came at 5 s.
    w.seconds(5);  // 10 s of game time since the close: open again
    EXPECT_TRUE(w.manager().isAdshow);
}

TEST(AdManager, AnOpenGateWithNothingReadyLogsTwiceAndRequestsALoad) {
    LocalAdConfig c;
    c.interstitial = Fill::NoFill;
    AdsWorld w(c);
    EXPECT_EQ(w.count("CT>> The interstitial ad load error:3:No fill"), 1);
    c.interstitial = Fill::Ready;
    // AdsWorld took the settings by value, so editing c changes nothing until it is handed over
    // again. From here on a load request succeeds.
    w.service->setConfig(c);
    w.log.clear();
    w.manager().ShowInterstitial();
    // The number of lines tells the two paths apart: one when the gate is closed, two when it is
    // open. Both are written inside the call, before any frame runs.
    EXPECT_EQ(w.count("Inter Ad Called"), 2);
    w.frames(1);
    // The ad that arrives in this frame is kept for a later call; a request made because nothing
    // was ready does not show its result.
    EXPECT_FALSE(w.service->cardShown());
    EXPECT_EQ(w.count("CT>> The interstitial ad is loaded."), 1);
}

TEST(AdManager, OnlyAWatchedRewardedAdvertisementRaisesTheReward) {
    struct Case {
        Fill fill;
        Action action;
        int rewards;
        const char* line;
    };
    const Case cases[] = {
        {Fill::Ready, Action::Watch, 1, "The reward ad earned."},
        {Fill::ShowFails, Action::Watch, 0, "The reward ad show error:3:No fill"},
        {Fill::Ready, Action::CloseEarly, 0, "The reward ad closed."},
    };
    // Each case gets its own world, so the log and the listener list start fresh and a count of 1
    // belongs to that case alone.
    for (const Case& k : cases) {
        LocalAdConfig c;
        c.rewarded = k.fill;
        c.rewardedAction = k.action;
        c.rewardAfter = 1;
        AdsWorld w(c);
        int raised = 0;
        w.manager().OnRewardAdReward.push_back([&] { ++raised; });
        w.manager().ShowRewardedAd();
        // Three seconds outlast rewardAfter 1 and the half second the manager waits before it
        // raises the reward, so a 0 means never raised, not still waiting.
        w.seconds(3);
        EXPECT_EQ(w.count(k.line), 1) << k.line;
        EXPECT_EQ(raised, k.rewards) << k.line;
    }
}

TEST(AdManager, ARewardReportedWhilePausedArrivesHalfASecondAfterTheClockRuns) {
    AdsWorld w;
    int raised = 0;
    w.manager().OnRewardAdReward.push_back([&] { ++raised; });
    w.t.engine.clock().setTimeScale(0);
    w.manager().ShowRewardedAd();
    w.seconds(2);
    ASSERT_EQ(w.count("The reward ad earned."), 1);
    EXPECT_EQ(raised, 0);
    w.t.engine.clock().setTimeScale(1);
    // The wait counts game time, so it starts only now. 0.45 s is 27 frames and the next 0.1 s
    // adds 6, giving 0.55 s: the two checks stand on either side of half a second.
    w.seconds(0.45);
    EXPECT_EQ(raised, 0);
    w.seconds(0.1);
    EXPECT_EQ(raised, 1);
}

TEST(AdManager, ASecondManagerInitialisesAgainAndTheFirstStays) {
    AdsWorld w;
    AdManager* first = AdManager::Instance();
    platform::GameObject& copy = w.t.engine.createObject("AdManager copy");
    copy.addComponent<AdManager>();
    // The copy's object is destroyed within these frames, so the reference must not be used after
    // them; the check below looks it up by name instead.
    w.frames(2);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(w.t.engine.findAny("AdManager copy"), nullptr);
    // The service reports again; the copy's listener is gone with it, the
    // first one's asks for what is already there.
    EXPECT_EQ(w.count("CT>> Initialization succeeded."), 2);
    EXPECT_EQ(w.count("CT>> The reward ad has loaded."), 1);
    EXPECT_EQ(w.count("CT>> The interstitial ad has loaded."), 1);
}

TEST(AdManager, IsRewardedLoadedLogsOnlyWhenLoaded) {
    LocalAdConfig c;
    c.rewarded = Fill::NoFill;
    AdsWorld w(c);
    w.log.clear();
    EXPECT_FALSE(w.manager().IsRewardedLoaded());
    EXPECT_TRUE(w.log.lines().empty());
    c.rewarded = Fill::Ready;
    w.service->setConfig(c);
    w.manager().LoadRewardedAd();
    w.frames(1);
    EXPECT_TRUE(w.manager().isRewardAdLoaded());
    // A finished load logs "is loaded" and a query that finds an ad logs "has loaded", so this
    // count comes from the query and not from the load.
    EXPECT_EQ(w.count("CT>> The reward ad has loaded."), 1);
}

TEST(AdManager, AnInitialisationStateOtherThan200RequestsNothing) {
    LocalAdConfig c;
    c.initState = 503;
    AdsWorld w(c);
    w.seconds(1);
    EXPECT_EQ(w.count("CT>> Initialization succeeded."), 0);
    EXPECT_FALSE(w.service->ready(platform::AdKind::Rewarded));
    w.log.clear();
    w.manager().ShowInterstitial();
    w.manager().ShowBanner();
    w.seconds(1);
    EXPECT_EQ(w.count("Inter Ad Called"), 1);
    EXPECT_FALSE(w.service->bannerShown());
    // A total of one line shows that ShowBanner stayed silent and that no late load or error
    // followed during the second.
    EXPECT_EQ(w.log.lines().size(), 1u);
}

TEST(AdManager, BannersGoWhereTheyAreAskedFor) {
    AdsWorld w;
    w.manager().ShowBannerBottom();
    w.frames(1);
    EXPECT_EQ(w.count("CT>> AdLoaded"), 1);
    EXPECT_EQ(w.count("CT>> AdImpression"), 1);
    ASSERT_TRUE(w.service->bannerShown());
    EXPECT_EQ(w.service->bannerPlacement().vertical, 0);
    // No HideBanner comes first: asking for another place replaces the banner on screen, and that
    // replacement is the first of the two AdClosed lines counted at the end.
    w.manager().ShowBanner();
    w.frames(1);
    EXPECT_EQ(w.service->bannerPlacement().vertical, 1);
    EXPECT_EQ(w.service->bannerPlacement().width, 600);
    EXPECT_EQ(w.service->bannerPlacement().leftMargin, 400);
    w.manager().HideBanner();
    w.frames(1);
    EXPECT_FALSE(w.service->bannerShown());
    EXPECT_EQ(w.count("CT>> AdClosed"), 2);  // the replaced one, then this one
}

}  // namespace
}  // namespace ads_test
