// The advertising service the game talks to: initialisation, interstitial and
// rewarded advertisements (load, ready, show) and one banner. Results come
// back through the listener handed to each request.
//
// Callback contract: a service never calls a listener inside one of its own
// operations; it queues the call and delivers it in the frame loop (at the
// end of a frame, from deliver()). A listener whose owner is gone (destroyed
// with its scene, or at any time) is dropped, never called. Handlers may call
// the service again.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"

namespace platform {

class Component;

using AdError = std::function<void(int code, const std::string& message)>;
using AdEvent = std::function<void()>;

// Told of the service's initialisation state; 200 means initialised.
struct AdInitListener {
    Ref<Component> owner;
    std::function<void(int state, const std::string& message)> stateChanged;
};

struct AdLoadListener {
    Ref<Component> owner;
    AdEvent loaded;
    AdError loadFailed;
};

// What an earned reward carries; the game ignores it.
struct AdReward {
    std::string kind;
    int amount = 0;
};

// Interstitial and rewarded shows; `rewardEarned` only for rewarded ones.
struct AdShowListener {
    Ref<Component> owner;
    AdEvent shown, impression, clicked, closed;
    AdError showFailed;
    std::function<void(const AdReward&)> rewardEarned;
};

struct AdBannerListener {
    Ref<Component> owner;
    AdEvent loaded, opened, closed, impression;
    AdError loadFailed;
};

// Where the next banner goes. -1 for width, height or left margin is the
// service's default. vertical: 1 top, 0 bottom; horizontal: 1 left, 0
// middle, 2 right.
struct BannerPlacement {
    int width = -1, height = -1, leftMargin = -1;
    int vertical = 0, horizontal = 0;
};

enum class AdKind { Interstitial, Rewarded };

class AdService {
public:
    virtual ~AdService() = default;

    // One initialisation listener per owner: a second one from the same
    // owner replaces the first.
    virtual void addInitListener(AdInitListener listener) = 0;
    // `environment` is "test" or "release"; the outcome goes to the listeners.
    virtual void initialise(const std::string& environment, bool debuggable) = 0;
    virtual bool initialised() const = 0;

    virtual void load(AdKind kind, AdLoadListener listener) = 0;
    virtual bool ready(AdKind kind) const = 0;
    virtual void show(AdKind kind, AdShowListener listener) = 0;
    // An interstitial or rewarded advertisement covers the screen.
    virtual bool cardShown() const = 0;

    // Applies to the next banner load.
    virtual void placeBanner(const BannerPlacement& placement) = 0;
    virtual void loadBanner(AdBannerListener listener) = 0;
    virtual void closeBanner() = 0;

    // Frame loop: advances the service and delivers queued callbacks.
    virtual void deliver() = 0;
};

}  // namespace platform
