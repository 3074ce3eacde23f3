/*
 * Simulates an advertising service inside the engine: requests set timers or queue callbacks, and
 * the per-frame deliver() fires the due timers, advances the card on screen and then runs the
 * queued callbacks. Listeners are therefore called from the end of a frame, not from inside the
 * request that caused the event. Each kind of card has a slot that goes from empty through loading
 * to ready, and showing empties it again. Loads are refused until an initialisation report with
 * state 200. One card can be up at a time; the banner is kept apart, with its own listener and
 * placement.
 */
#include "platform/ads/LocalAdService.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiKit.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

// Handlers may call the service again; a runaway chain stops after this many
// rounds in one frame (the rest waits for the next frame).
constexpr int kMaxRounds = 64;
// Above the game's canvases.
constexpr int kCardOrder = 100, kBannerOrder = 90;
// The banner's own size when the placement asks for the default.
constexpr glm::vec2 kBannerSize{960, 120};
constexpr glm::vec2 kCardSize{1240, 720};

// Scales the colour and keeps the alpha: 0.5 turns {1, 0.55, 0.1, 1} into {0.5, 0.275, 0.05, 1}.
glm::vec4 shade(glm::vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

LocalAdService::LocalAdService(Engine& engine, LocalAdConfig config)
    : engine_(engine), config_(std::move(config)) {}

// Some settings reach work already under way: finishLoad() reads the fill when the load ends, and
// tickCard() reads the durations every frame, so a card on screen follows new values at once.
void LocalAdService::setConfig(const LocalAdConfig& config) {
    config_ = config;
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
        if (fill(kind) == LocalAdConfig::Fill::NoFill) slot(kind).ready = false;
}

LocalAdConfig::Fill LocalAdService::fill(AdKind kind) const {
    return kind == AdKind::Interstitial ? config_.interstitial : config_.rewarded;
}

// The frame number is stored beside the due time so that a delay of 0 still waits: set in frame
// 10, it fires in frame 11 at the earliest.
void LocalAdService::after(double seconds, std::function<void()> fire) {
    timers_.push_back(
        {engine_.clock().realTime() + seconds, engine_.clock().frameCount(), std::move(fire)});
}

// An empty `fn` is dropped, so callers can pass an optional handler straight in. A handler wrapped
// in a lambda must be tested by the caller first, because the lambda itself is not empty and
// calling an empty std::function inside it would throw.
void LocalAdService::post(const Ref<Component>& owner, std::function<void()> fn) {
    if (!fn) return;
    queue_.push_back([owner, fn = std::move(fn)] {
        // Gone, or going at the end of this frame (its object is doomed).
        const Component* c = owner.get();
        if (c && !c->destroyed() && !c->object().destroyed()) fn();
    });
}

// ------------------------------------------------------------ initialisation

void LocalAdService::addInitListener(AdInitListener listener) {
    // Keeps one listener per owner: registering again replaces the earlier entry, so a component
    // does not hear the same report twice. Entries with an empty owner are swept out on the way.
    std::erase_if(initListeners_, [&](const AdInitListener& l) {
        return l.owner.empty() || l.owner == listener.owner.get();
    });
    initListeners_.push_back(std::move(listener));
}

void LocalAdService::initialise(const std::string& environment, bool /*debuggable*/) {
    environment_ = environment;
    after(config_.initDelay, [this] { reportInit(); });
}

// The state is read when the delay ends, so a config set in between decides the outcome. A failing
// report does not clear `initialised_` if an earlier one succeeded.
void LocalAdService::reportInit() {
    state_ = config_.initState;
    if (state_ == 200) initialised_ = true;
    const std::string message = state_ == 200 ? "initialised" : "initialisation failed";
    for (const AdInitListener& l : initListeners_)
        if (l.stateChanged)
            post(l.owner, [fn = l.stateChanged, state = state_, message] { fn(state, message); });
}

// ------------------------------------------------------------ loading

void LocalAdService::load(AdKind kind, AdLoadListener listener) {
    if (!initialised_) {
        if (listener.loadFailed)
            post(listener.owner,
                 [fn = listener.loadFailed] { fn(kNotInitialised, "service not initialised"); });
        return;
    }
    Slot& s = slot(kind);
    // An advertisement already held answers without the load delay.
    if (s.ready) {
        post(listener.owner, listener.loaded);
        return;
    }
    // Requests made during a load share it: three calls within the delay give one timer and three
    // callbacks.
    s.waiting.push_back(std::move(listener));
    startLoad(kind);
}

void LocalAdService::startLoad(AdKind kind) {
    Slot& s = slot(kind);
    // Also reached from closeCard() with no listener, so the test here is what keeps a kind to one
    // load at a time.
    if (s.loading || s.ready) return;
    s.loading = true;
    after(config_.loadDelay, [this, kind] { finishLoad(kind); });
}

void LocalAdService::finishLoad(AdKind kind) {
    Slot& s = slot(kind);
    s.loading = false;
    // ShowFails counts as filled here; that failure is raised later, in show().
    const bool filled = fill(kind) != LocalAdConfig::Fill::NoFill;
    s.ready = filled;
    // Handlers are posted, not called, so one that calls load() again cannot change `waiting`
    // during this loop.
    for (AdLoadListener& l : s.waiting) {
        if (filled)
            post(l.owner, l.loaded);
        else if (l.loadFailed)
            post(l.owner, [fn = l.loadFailed, code = config_.errorCode,
                           message = config_.errorMessage] { fn(code, message); });
    }
    s.waiting.clear();
}

bool LocalAdService::ready(AdKind kind) const {
    return initialised_ && slot(kind).ready;
}

// ------------------------------------------------------------ showing

void LocalAdService::show(AdKind kind, AdShowListener listener) {
    // Reads `listener` by reference, so it must be called before the listener is moved into the
    // card.
    auto failed = [&](int code, std::string message) {
        if (listener.showFailed)
            post(listener.owner, [fn = listener.showFailed, code, message] { fn(code, message); });
    };
    // Tested before readiness: a second show while a card is up reports kAlreadyShowing even if
    // nothing is loaded.
    if (card_) return failed(kAlreadyShowing, "another advertisement is on screen");
    if (!ready(kind)) return failed(kNothingLoaded, "no advertisement loaded");
    // Cleared before the ShowFails test, so a show that fails has used up the advertisement as
    // well.
    slot(kind).ready = false;  // an advertisement shows once
    if (fill(kind) == LocalAdConfig::Fill::ShowFails)
        return failed(config_.errorCode, config_.errorMessage);
    card_ = Card{};  // not emplace(): clang 14 finds Card not default-constructible here
    card_->kind = kind;
    card_->listener = std::move(listener);
    card_->shownAt = engine_.clock().realTime();
    card_->shownFrame = engine_.clock().frameCount();
    buildCard(*card_);
    post(card_->listener.owner, card_->listener.shown);
    post(card_->listener.owner, card_->listener.impression);
}

void LocalAdService::clickCard() {
    if (card_) post(card_->listener.owner, card_->listener.clicked);
}

// Returns true even while the close button is hidden, so the caller can tell that the key belonged
// to the card.
bool LocalAdService::back() {
    if (!card_) return false;
    if (const GameObject* close = card_->closeButton.get(); close && close->activeSelf())
        closeCard();
    return true;
}

void LocalAdService::closeCard() {
    if (!card_) return;
    // The card is moved out and `card_` emptied first, so cardShown() is already false when the
    // closed handler runs, and a second close does nothing. References into the old card are dead
    // after this, which is why tickCard() returns straight after closing.
    Card card = std::move(*card_);
    card_.reset();
    if (GameObject* root = card.root.get()) engine_.destroy(*root);
    post(card.listener.owner, card.listener.closed);
    if (config_.autoreload) startLoad(card.kind);
}

void LocalAdService::showClose(Card& card, bool on) {
    for (const Ref<GameObject>& o : {card.closeButton, card.closeShadow})
        if (GameObject* x = o.get()) x->setActive(on);
}

// Needs a card on screen. tickCard() tests `earned` before calling, so a card gives its reward
// once.
void LocalAdService::earn() {
    Card& c = *card_;
    c.earned = true;
    c.earnedFrame = engine_.clock().frameCount();
    if (c.listener.rewardEarned)
        post(c.listener.owner, [fn = c.listener.rewardEarned] { fn(AdReward{"reward", 1}); });
}

void LocalAdService::tickCard() {
    if (!card_) return;
    Card& c = *card_;
    if (!c.root.get()) return closeCard();  // taken off screen from outside
    const uint64_t frame = engine_.clock().frameCount();
    // Nothing counts in the frame of the show, so a card lasts past that frame even with all
    // durations at 0.
    if (frame <= c.shownFrame) return;
    const double t = engine_.clock().realTime() - c.shownAt;
    using Action = LocalAdConfig::Action;
    std::string line;
    if (c.kind == AdKind::Rewarded) {
        if (!c.earned && config_.rewardedAction == Action::CloseEarly) return closeCard();
        // Waits for a later frame than the reward. With rewardAfter 0 and a card shown in frame
        // 10, the reward comes in frame 11 and the close in frame 12.
        if (c.earned && config_.rewardedAction == Action::Watch && frame > c.earnedFrame)
            return closeCard();
        if (!c.earned && t + Clock::kEpsilon >= config_.rewardAfter) earn();
        // Rounds up, so the count does not read 0 while time is left: 5 seconds with 1.2 gone
        // shows "Reward in 4".
        line = c.earned ? "Reward earned!"
                        : "Reward in " + std::to_string(int(std::ceil(config_.rewardAfter - t)));
    } else if (t + Clock::kEpsilon < config_.closeAfter) {
        line = "Close in " + std::to_string(int(std::ceil(config_.closeAfter - t)));
    }
    if (Text* text = c.countdown.get()) text->text = line;
    // An interstitial past its countdown has no text, and the empty band is hidden with it.
    if (GameObject* band = c.band.get()) band->setActive(!line.empty());
    // Uses the same limit and tolerance as the countdown above, so an interstitial's button
    // appears in the frame its text goes.
    showClose(c, c.kind == AdKind::Rewarded || t + Clock::kEpsilon >= config_.closeAfter);
}

// ------------------------------------------------------------ banner

void LocalAdService::loadBanner(AdBannerListener listener) {
    if (!initialised_) {
        if (listener.loadFailed)
            post(listener.owner,
                 [fn = listener.loadFailed] { fn(kNotInitialised, "service not initialised"); });
        return;
    }
    bannerListener_ = std::move(listener);
    // The placement is fixed at the request; a placeBanner() during the delay counts for the next
    // load.
    const BannerPlacement placement = placement_;
    after(config_.loadDelay, [this, placement] {
        closeBanner();
        shownPlacement_ = placement;
        buildBanner();
        post(bannerListener_.owner, bannerListener_.loaded);
        post(bannerListener_.owner, bannerListener_.impression);
    });
}

// Reports `closed` just when there was a strip to destroy, so calling it with no banner up is
// silent.
void LocalAdService::closeBanner() {
    if (GameObject* b = banner_.get()) {
        engine_.destroy(*b);
        post(bannerListener_.owner, bannerListener_.closed);
    }
    banner_.reset();
}

// ------------------------------------------------------------ frame

void LocalAdService::deliver() {
    const double now = engine_.clock().realTime() + Clock::kEpsilon;
    const uint64_t frame = engine_.clock().frameCount();
    // Due timers are taken out of the list before any fires, so one that sets a new timer cannot
    // upset the iteration. They fire in the order they were set, not by due time.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->frame < frame && it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& t : due)
        t.fire();
    // Runs before the queue so that a reward or close raised here reaches its listener in the same
    // frame.
    tickCard();
    for (int round = 0; round < kMaxRounds && !queue_.empty(); ++round) {
        // The queue is swapped out because handlers may post more while it is walked. If a loaded
        // handler calls show(), its shown callback lands in the fresh queue and runs in the next
        // round of the same frame.
        std::vector<std::function<void()>> calls;
        calls.swap(queue_);
        for (auto& call : calls)
            call();
    }
}

// ------------------------------------------------------------ drawing

AdPromo LocalAdService::promo() const {
    // Falls back to the default promotion when no picker is set.
    return promo_ ? promo_() : AdPromo{};
}

void LocalAdService::buildCard(Card& card) {
    const AdPromo p = promo();
    engine_.construct([&] {
        GameObject& root = engine_.createObject(cardName);
        root.addComponent<UiCanvas>().sortOrder = kCardOrder;
        engine_.keepAcrossScenes(root);
        UiKit::image(UiKit::fill(engine_, root, "AdBackdrop"), "white",
                     {0.02f, 0.03f, 0.05f, 0.9f});

        GameObject& panel =
            UiKit::element(engine_, root, cardPanelName, glm::vec2(0.5f), {0, 0}, kCardSize);
        UiKit::image(panel, "rounded", shade(p.color, 0.75f));
        // Taps on the advertisement count as clicks; the focus goes to the close.
        Button& tapArea = panel.addComponent<Button>();
        tapArea.takesFocus = false;
        tapArea.onClick([this] { clickCard(); });
        GameObject& band =
            UiKit::element(engine_, panel, "AdBand", {0.5f, 1}, {0, -20}, {kCardSize.x - 40, 110});
        UiKit::image(band, "rounded", shade(p.color, 0.3f), false);
        // Kept so that tickCard() can hide the band together with its text.
        card.band = band.ref();

        GameObject& art = UiKit::element(engine_, panel, "AdArt", {0, 0.5f}, {60, 0}, {480, 480});
        UiKit::image(art, "circle", shade(p.color, 0.5f), false);
        GameObject& icon =
            UiKit::element(engine_, art, "AdArtIcon", glm::vec2(0.5f), {0, 0}, {380, 380});
        UiKit::image(icon, p.sprite, glm::vec4(1), false).preserveAspect = true;

        GameObject& words =
            UiKit::element(engine_, panel, "AdWords", {1, 0.5f}, {-50, -30}, {620, 420});
        UiKit::label(engine_,
                     UiKit::element(engine_, words, "AdHeadline", {0.5f, 0}, {0, 0}, {620, 220}),
                     p.headline, 64);
        UiKit::label(engine_,
                     UiKit::element(engine_, words, "AdDetail", {0.5f, 1}, {0, 0}, {620, 180}),
                     p.detail, 40, {1, 1, 1, 0.9f});

        GameObject& badge = UiKit::element(engine_, panel, "AdBadge", {0, 0}, {36, 30}, {120, 56});
        UiKit::image(badge, "pill", {1, 0.85f, 0.2f, 1}, false);
        UiKit::label(engine_, badge, "AD", 34, {0.1f, 0.1f, 0.1f, 1});

        GameObject& count =
            UiKit::element(engine_, panel, countdownName, {0.5f, 1}, {0, -40}, {1000, 70});
        // Starts empty; tickCard() writes the first text in the frame after the show.
        card.countdown = UiKit::label(engine_, count, "", 40).ref<Text>();

        GameObject& close = UiKit::roundButton(engine_, panel, cardCloseName, {1, 0}, {-24, 24},
                                               110, UiKit::kGrey, "icon_close");
        close.getComponent<Button>()->onClick([this] { closeCard(); });
        card.closeButton = close.ref();
        // Relies on roundButton() leaving a child with this suffix under the panel, since the
        // result is used without a null test. The shadow is kept so that it hides and shows with
        // the button.
        card.closeShadow = panel.findChild(std::string(cardCloseName) + "Shadow")->ref();
        // A rewarded card can be closed from the start, while an interstitial waits for tickCard()
        // to show the button.
        showClose(card, card.kind == AdKind::Rewarded);
        card.root = root.ref();
    });
}

void LocalAdService::buildBanner() {
    const AdPromo p = promo();
    const BannerPlacement& b = shownPlacement_;
    // Each side falls back by itself: width 0 with height 90 gives 960 by 90.
    const glm::vec2 size{b.width > 0 ? float(b.width) : kBannerSize.x,
                         b.height > 0 ? float(b.height) : kBannerSize.y};
    // Horizontal 1 anchors at 0, 2 at 1 and any other value in the middle. Vertical 1 anchors at 0
    // and any other value at 1. The left margin counts just for horizontal 1.
    const float x = b.horizontal == 1 ? 0.0f : b.horizontal == 2 ? 1.0f : 0.5f;
    const float y = b.vertical == 1 ? 0.0f : 1.0f;
    const float margin = b.leftMargin > 0 && b.horizontal == 1 ? float(b.leftMargin) : 0.0f;
    engine_.construct([&] {
        GameObject& root = engine_.createObject(bannerName);
        root.addComponent<UiCanvas>().sortOrder = kBannerOrder;
        engine_.keepAcrossScenes(root);
        GameObject& strip =
            UiKit::element(engine_, root, "AdBannerStrip", {x, y}, {margin, 0}, size);
        UiKit::image(strip, "rounded_small", shade(p.color, 0.5f));
        // Not a stop of the focus: the keys walk the game's own controls.
        Button& tapArea = strip.addComponent<Button>();
        tapArea.takesFocus = false;
        // Looks up the listener when tapped, so the one from the latest accepted loadBanner() gets
        // the call.
        tapArea.onClick([this] { post(bannerListener_.owner, bannerListener_.opened); });
        // Icon, text inset and font follow the strip's height: at 120 they are 100, 130 and 40.8.
        GameObject& icon = UiKit::element(engine_, strip, "AdBannerIcon", {0, 0.5f}, {16, 0},
                                          glm::vec2(size.y - 20));
        UiKit::image(icon, p.sprite, glm::vec4(1), false).preserveAspect = true;
        GameObject& text = UiKit::fill(engine_, strip, "AdBannerText", {size.y + 10, 6});
        Text& line = UiKit::label(engine_, text, p.headline + "  -  " + p.detail, size.y * 0.34f);
        line.wrap = false;
        line.shrinkToFit = true;
        GameObject& badge =
            UiKit::element(engine_, strip, "AdBannerBadge", {1, 0}, {-8, 8}, {56, 30});
        UiKit::image(badge, "pill", {1, 0.85f, 0.2f, 1}, false);
        UiKit::label(engine_, badge, "AD", 20, {0.1f, 0.1f, 0.1f, 1});
        banner_ = root.ref();
    });
}

}  // namespace platform
