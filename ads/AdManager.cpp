/*
 * Runs the advertising service for the game: it registers for the start-up result, requests a
 * rewarded and an interstitial ad once that succeeds, and shows them on demand. Requests look the
 * service up afresh, and without one they show and load nothing. Interstitials pass a gate,
 * isAdshow, which shuts when one closes and which update() reopens after adTime; rewarded ads skip
 * that gate. An earned reward goes through a delayed routine to the listeners OnRewardAdReward
 * holds when the delay ends.
 */
#include "ads/AdManager.h"

#include "platform/ads/AdServiceHost.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentInstance.h"
#include "platform/log/Log.h"

namespace parkline {

namespace {

using platform::AdKind;
using platform::Log;

constexpr int kInitialised = 200;
constexpr double kRewardDelay = 0.5;  // game seconds from the report to the event

// Log lines of a kind's load.
struct LoadTexts {
    const char* alreadyLoaded;
    const char* loaded;
    const char* failed;
};
const LoadTexts& loadTexts(AdKind kind) {
    static const LoadTexts inter{"CT>> The interstitial ad has loaded.",
                                 "CT>> The interstitial ad is loaded.",
                                 "CT>> The interstitial ad load error:"};
    static const LoadTexts reward{"CT>> The reward ad has loaded.", "CT>> The reward ad is loaded.",
                                  "CT>> The reward ad load error:"};
    return kind == AdKind::Interstitial ? inter : reward;
}

// Keeps the bare pointer, not a copy of the text, so the line must outlive the listener; string
// literals do.
platform::AdEvent logs(const char* line) {
    return [line] { Log::info(line); };
}
// Puts the code and message behind the prefix: code 3 with "no fill" after "error:" logs
// "error:3:no fill".
platform::AdError logsError(const char* prefix) {
    return [prefix](int code, const std::string& message) {
        Log::info(prefix + std::to_string(code) + ":" + message);
    };
}

}  // namespace

AdManager::AdManager() {
    // clang-format off
    bindOperations<AdManager>({
        {"InitAds", &AdManager::InitAds},               {"ServerInitialized", &AdManager::ServerInitialized},
        {"ShowInterstitial", &AdManager::ShowInterstitial}, {"LoadInterstitial", &AdManager::LoadInterstitial},
        {"ShowRewardedAd", &AdManager::ShowRewardedAd}, {"LoadRewardedAd", &AdManager::LoadRewardedAd},
        {"ShowBanner", &AdManager::ShowBanner},         {"ShowBannerBottom", &AdManager::ShowBannerBottom},
        {"bannerCalling", &AdManager::bannerCalling},   {"HideBanner", &AdManager::HideBanner},
    });
    // clang-format on
    bindHandler("IsRewardedLoaded", [this] { IsRewardedLoaded(); });
    bindHandler("isRewardAdLoaded", [this] { isRewardAdLoaded(); });
    exposeField("buildType", [this] { return platform::FieldValue(buildType); });
    exposeField("testBuild", [this] { return platform::FieldValue(testBuild); });
    exposeField("adTime", [this] { return platform::FieldValue(double(adTime)); });
    exposeField("adTimer", [this] { return platform::FieldValue(double(adTimer)); });
    exposeField("isAdshow", [this] { return platform::FieldValue(isAdshow); });
    // Only the number of listeners is exposed, since the functions themselves have no field value.
    exposeField("OnRewardAdReward",
                [this] { return platform::FieldValue(int64_t(OnRewardAdReward.size())); });
}

AdManager* AdManager::Instance() {
    return platform::PersistentInstance<AdManager>::instance();
}

void AdManager::awake() {
    InitAds();
    platform::PersistentInstance<AdManager>::claim(*this);
}

void AdManager::update() {
    // Time counts only while the gate is shut. With adTime 20, an interstitial that closes starts
    // the count at 0, and the first frame that brings it to 20 or more reopens the gate and clears
    // the count for the next wait. With adTime 0 the test holds on every frame, so the gate
    // reopens at the next update.
    if (!isAdshow) adTimer += static_cast<float>(engine().clock().deltaTime());
    if (adTimer >= adTime) {
        isAdshow = true;
        adTimer = 0;
    }
}

platform::AdService* AdManager::service() const {
    return platform::AdServiceHost::of(engine());
}

bool AdManager::initialised() const {
    const platform::AdService* s = service();
    return s && s->initialised();
}

// ------------------------------------------------------------ initialisation

void AdManager::InitAds() {
    platform::AdService* s = service();
    if (!s) return;
    // Registered before initialise(), so that a result reported during that call would still reach
    // initResult().
    s->addInitListener({ref(), [this](int state, const std::string&) { initResult(state); }});
    // testBuild is read at this moment; changing it later has no effect until InitAds() runs
    // again.
    buildType = testBuild ? "test" : "release";
    s->initialise(buildType, true);
}

void AdManager::ServerInitialized() {
    InitAds();
}

void AdManager::initResult(int state) {
    // Any other state ends here, so a failed start-up requests no ads.
    if (state != kInitialised) return;
    Log::info("CT>> Initialization succeeded.");
    LoadRewardedAd();
    LoadInterstitial();
}

// ------------------------------------------------------------ loading

void AdManager::load(AdKind kind) {
    platform::AdService* s = service();
    if (!s) return;
    const LoadTexts& t = loadTexts(kind);
    // An ad that is already waiting is not requested a second time.
    if (s->ready(kind)) {
        Log::info(t.alreadyLoaded);
        return;
    }
    s->load(kind, {ref(), logs(t.loaded), logsError(t.failed)});
}

void AdManager::LoadInterstitial() {
    load(AdKind::Interstitial);
}

void AdManager::LoadRewardedAd() {
    load(AdKind::Rewarded);
}

bool AdManager::IsRewardedLoaded() {
    platform::AdService* s = service();
    // A null service counts as not loaded. The log line below makes this more than a plain query:
    // each successful check writes it.
    const bool loaded = s && s->ready(AdKind::Rewarded);
    if (loaded) Log::info("CT>> The reward ad has loaded.");
    return loaded;
}

bool AdManager::isRewardAdLoaded() {
    return IsRewardedLoaded();
}

// ------------------------------------------------------------ showing

void AdManager::ShowInterstitial() {
    Log::info("Inter Ad Called");
    platform::AdService* s = service();
    // initialised() is false for a null service too, which is why s can be used below without a
    // test of its own.
    if (!initialised() || !isAdshow) return;
    if (!s->ready(AdKind::Interstitial)) {
        // This call shows nothing: it starts a load and leaves the gate open, so a later call can
        // show the ad at once.
        LoadInterstitial();
    } else {
        platform::AdShowListener l;
        l.owner = ref();
        l.shown = logs("CT>> The interstitial ad is shown.");
        l.clicked = logs("CT>> The interstitial ad clicked.");
        l.impression = logs("CT>> The interstitial ad impression.");
        // The pause between interstitials is measured from closing, not from showing. A failed
        // show leaves the gate open, as only this handler shuts it.
        l.closed = [this] {
            Log::info("CT>> The interstitial ad closed.");
            isAdshow = false;
        };
        l.showFailed = logsError("CT>> The interstitial ad show error:");
        s->show(AdKind::Interstitial, std::move(l));
    }
    Log::info("Inter Ad Called");
}

void AdManager::ShowRewardedAd() {
    Log::info("Show Rewarded ad ");
    platform::AdService* s = service();
    if (!s || !s->ready(AdKind::Rewarded)) {
        Log::info("The reward ad has not been loaded.");
        LoadRewardedAd();
        return;
    }
    Log::info("Ad is Ready");
    platform::AdShowListener l;
    l.owner = ref();
    l.clicked = logs("The reward ad is shown.");
    l.closed = logs("The reward ad closed.");
    l.impression = logs("The reward ad impression.");
    l.shown = logs("The reward ad shown.");
    l.showFailed = logsError("The reward ad show error:");
    l.rewardEarned = [this](const platform::AdReward&) {
        Log::info("The reward ad earned.");
        // The listeners are not called from the service's callback; the routine calls them later
        // from the frame loop.
        startRoutine(deliverReward());
    };
    s->show(AdKind::Rewarded, std::move(l));
}

platform::Routine AdManager::deliverReward() {
    co_await platform::waitSeconds(kRewardDelay);
    // A listener may change the list; each one listed now is called once.
    const auto listeners = OnRewardAdReward;
    // Calling an empty std::function would throw, so empty entries are passed over.
    for (const auto& l : listeners)
        if (l) l();
}

// ------------------------------------------------------------ banners

void AdManager::ShowBanner() {
    platform::AdService* s = service();
    if (!initialised()) return;
    // The placement is set before bannerCalling() asks for the banner to load.
    s->placeBanner({600, -1, 400, 1, 1});
    bannerCalling();
}

void AdManager::ShowBannerBottom() {
    // Unlike ShowBanner(), this places the banner even before start-up has succeeded;
    // bannerCalling() then makes its own check and loads nothing until it has.
    if (platform::AdService* s = service()) s->placeBanner({-1, -1, -1, 0, 0});
    bannerCalling();
}

void AdManager::bannerCalling() {
    platform::AdService* s = service();
    if (!initialised()) return;
    platform::AdBannerListener l;
    l.owner = ref();
    l.loaded = logs("CT>> AdLoaded");
    l.opened = logs("CT>> AdOpened");
    l.loadFailed = [](int code, const std::string& message) {
        Log::info("CT>> The banner show error, the error code = " + std::to_string(code) +
                  ",error message = " + message);
    };
    l.closed = logs("CT>> AdClosed");
    l.impression = logs("CT>> AdImpression");
    s->loadBanner(std::move(l));
}

void AdManager::HideBanner() {
    if (platform::AdService* s = service()) s->closeBanner();
}

}  // namespace parkline
