/*
 * Builds the advertising objects in code and wires them together: the caller manager gets the
 * hidden ad-break panel and a reference to the forwarder, which finds the ad manager through its
 * Instance(). ensure() can be called repeatedly, since an existing manager makes it return false
 * without creating anything.
 */
#include "ads/AdObjects.h"

#include "ads/AdManager.h"
#include "ads/AdsCallerManager.h"
#include "ads/SampleAdsCalling.h"
#include "platform/ads/AdServiceHost.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"

namespace parkline {

namespace {

using platform::GameObject;
using platform::UiKit;

// Under the advertisement card, above the game.
constexpr int kAdBreakOrder = 80;

GameObject& adBreakPanel(platform::Engine& e, GameObject& owner) {
    GameObject& panel = e.createObject("adBreak", &owner);
    panel.addComponent<platform::UiCanvas>().sortOrder = kAdBreakOrder;
    UiKit::image(UiKit::fill(e, panel, "adBreakShade"), "white", {0.02f, 0.03f, 0.05f, 0.8f});
    GameObject& box = UiKit::element(e, panel, "adBreakBox", glm::vec2(0.5f), {0, 0}, {720, 260});
    UiKit::image(box, "rounded", UiKit::kDark, false);
    UiKit::label(e, UiKit::element(e, box, "adBreakTitle", {0.5f, 0}, {0, 30}, {680, 110}),
                 "Ad Break", 76);
    UiKit::label(e, UiKit::element(e, box, "adBreakNote", {0.5f, 1}, {0, -30}, {680, 80}),
                 "The advertisement starts in a moment", 36, {1, 1, 1, 0.85f});
    // Starts hidden; AdsCallerManager switches it on for each ad break.
    panel.setActive(false);
    return panel;
}

}  // namespace

bool AdObjects::ensure(platform::Engine& e) {
    if (!platform::AdServiceHost::of(e)) return false;
    // The lookup by name also stops a second set when an "AdManager" object exists but Instance()
    // is still null.
    if (AdManager::Instance() || AdsCallerManager::Instance() || e.findAny("AdManager"))
        return false;
    e.construct([&] {
        GameObject& calling = e.createObject("AdsCalling");
        auto& forwarder = calling.addComponent<SampleAdsCalling>();
        // The two managers claim their persistent instance in awake(); the forwarder has no such
        // step, so its object is kept explicitly.
        e.keepAcrossScenes(calling);

        GameObject& manager = e.createObject("AdManager");
        auto& ads = manager.addComponent<AdManager>();
        ads.adTime = kAdTime;
        // AdManager::awake() passes this on through InitAds(), so it has to be set before awake()
        // runs.
        ads.testBuild = kTestBuild;

        GameObject& caller = e.createObject("AdsCallerManager");
        auto& points = caller.addComponent<AdsCallerManager>();
        points.adBreak = adBreakPanel(e, caller).ref();
        points.AdsCalling = forwarder.ref<SampleAdsCalling>();
    });
    return true;
}

}  // namespace parkline
