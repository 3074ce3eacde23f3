// The advertising service the game ships with: no network, everything drawn
// by the game. An interstitial is a full-screen card showing the game's own
// promotion with a close button after `closeAfter` seconds; a rewarded one is
// the same card with a countdown, after which the reward is earned (closing
// before then earns nothing). A banner is a strip at the placed geometry.
// Loads and initialisation take the configured delays; all timing is real
// time. Behaviour is set by LocalAdConfig.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/ads/LocalAdConfig.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class GameObject;
class Text;

// What a card or a banner advertises.
struct AdPromo {
    std::string headline = "Parkline";
    std::string detail = "Park it perfectly";
    std::string sprite = "icon_car";
    glm::vec4 color{1.0f, 0.55f, 0.1f, 1.0f};
};

class LocalAdService : public AdService {
public:
    // Object names of what it puts on screen.
    static constexpr const char* cardName = "AdCard";
    static constexpr const char* cardCloseName = "AdCardClose";
    static constexpr const char* cardPanelName = "AdCardPanel";
    static constexpr const char* countdownName = "AdCountdown";
    static constexpr const char* bannerName = "AdBanner";
    // Codes of failures that are not fill: no advertisement held, another
    // card still on screen, service not initialised.
    static constexpr int kNothingLoaded = 4, kAlreadyShowing = 5, kNotInitialised = 6;

    LocalAdService(Engine& engine, LocalAdConfig config);

    const LocalAdConfig& config() const { return config_; }
    // New settings apply to later requests. A kind set to no fill loses the
    // advertisement it held.
    void setConfig(const LocalAdConfig& config);
    // Picks what the next card or banner shows (the game's own promotion).
    void setPromo(std::function<AdPromo()> promo) { promo_ = std::move(promo); }

    // The user's close of the card on screen (also before its button shows).
    void closeCard();
    // The user's tap on the card's advertisement.
    void clickCard();
    // The user's back key: while a card is up it is the card's, and closes it
    // once its close button shows. False when no card is up.
    bool back();
    bool bannerShown() const { return !banner_.empty(); }
    const BannerPlacement& bannerPlacement() const { return shownPlacement_; }
    const std::string& environment() const { return environment_; }

    // ---- AdService ----
    void addInitListener(AdInitListener listener) override;
    void initialise(const std::string& environment, bool debuggable) override;
    bool initialised() const override { return initialised_; }
    void load(AdKind kind, AdLoadListener listener) override;
    bool ready(AdKind kind) const override;
    void show(AdKind kind, AdShowListener listener) override;
    bool cardShown() const override { return card_.has_value(); }
    void placeBanner(const BannerPlacement& placement) override { placement_ = placement; }
    void loadBanner(AdBannerListener listener) override;
    void closeBanner() override;
    void deliver() override;

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        std::vector<AdLoadListener> waiting;
    };
    struct Card {
        AdKind kind = AdKind::Interstitial;
        AdShowListener listener;
        double shownAt = 0;
        uint64_t shownFrame = 0;
        bool earned = false;
        uint64_t earnedFrame = 0;
        Ref<GameObject> root, closeButton, closeShadow, band;  // band: under the countdown
        Ref<Text> countdown;
    };
    struct Timer {
        double due;
        uint64_t frame;  // fires in a later frame than the one that set it
        std::function<void()> fire;
    };

    Slot& slot(AdKind kind) { return slots_[kind == AdKind::Interstitial ? 0 : 1]; }
    const Slot& slot(AdKind kind) const { return slots_[kind == AdKind::Interstitial ? 0 : 1]; }
    LocalAdConfig::Fill fill(AdKind kind) const;
    void after(double seconds, std::function<void()> fire);
    // Queues `fn` for the end of the frame, dropped if `owner` is gone by then.
    void post(const Ref<Component>& owner, std::function<void()> fn);
    void startLoad(AdKind kind);
    void finishLoad(AdKind kind);
    void reportInit();
    void tickCard();
    void earn();
    static void showClose(Card& card, bool on);
    void buildCard(Card& card);
    void buildBanner();
    AdPromo promo() const;

    Engine& engine_;
    LocalAdConfig config_;
    std::function<AdPromo()> promo_;
    std::vector<AdInitListener> initListeners_;
    bool initialised_ = false;
    int state_ = 0;
    std::string environment_;
    Slot slots_[2];
    std::optional<Card> card_;
    BannerPlacement placement_, shownPlacement_;
    AdBannerListener bannerListener_;
    Ref<GameObject> banner_;
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace platform
