/*
 * Prepares the run at the splash scene, picks a render resolution and schedules the main menu.
 * start() leads to loadmainMenu(), whose delayed call runs StartGame().
 */
#include "startup/splashscreen.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "state/Keys.h"

namespace parkline {

void splashscreen::awake() {
    exposeField("screenwidth", [this] { return platform::FieldValue(screenwidth); });
    exposeField("screenHeight", [this] { return platform::FieldValue(screenHeight); });
    // The name must match the one given to invoke(), or this field no longer tracks the pending
    // menu.
    exposeField("menuPending", [this] { return platform::FieldValue(isInvoking("StartGame")); });
}

void splashscreen::start() {
    engine().clock().setTimeScale(1);
    state::keys::RewardWatch.write(engine().prefs(), 0);
    loadmainMenu();
}

void splashscreen::loadmainMenu() {
    platform::Device& device = engine().device();
    screenwidth = device.screen().width;
    screenHeight = device.screen().height;
    if (device.systemMemoryMb <= kLowMemoryMb) {
        screenwidth *= kLowMemoryScale;
        screenHeight *= kLowMemoryScale;
    }
    // Only exact sizes match. A 1600x900 screen with low memory is scaled to 1280x720 and so
    // renders at 1024x576.
    for (const ResolutionRule& r : kResolutions) {
        if (screenwidth == r.width && screenHeight == r.height) {
            device.setRenderResolution(r.newWidth, r.newHeight, true);
            break;
        }
    }
    invoke("StartGame", kMenuDelaySeconds, [this] { StartGame(); });
}

void splashscreen::StartGame() {
    engine().device().startBusyIndicator();
    engine().loadScene("MainMenu");
}

}  // namespace parkline
