/*
 * Runs the puzzle around one PuzzleSession: keys, pointer releases and named button calls end up
 * in move(), the session decides the outcome, the view animates it, and afterChange() brings hint,
 * selection and texts back in line. update() polls the session and reports a finished level once,
 * after the view has stopped being busy. showLevel() has to find a playable level before the play
 * methods do anything; until then session_ is null and they return early. Progress, coins, the
 * worn skin and the interstitial request live in the engine's preferences, so they are read afresh
 * where they are needed.
 */
#include "parkingjam/JamGameController.h"

#include <algorithm>

#include "ads/AdsCallerManager.h"
#include "parkingjam/JamLotView.h"
#include "parkingjam/ParkingjamMnager.h"
#include "parkingjam/puzzle/JamProgress.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "startup/CustomAnalytics.h"
#include "state/Keys.h"

namespace parkline {

namespace {

using platform::FieldValue;
using platform::Key;

constexpr glm::vec4 kStarOn{1.0f, 0.8f, 0.15f, 1.0f};
constexpr glm::vec4 kStarOff{0.3f, 0.3f, 0.35f, 0.8f};

// A reference that resolves to nothing counts as hidden, so a scene may leave a panel unset.
bool shown(const platform::Ref<platform::GameObject>& o) {
    auto* g = o.get();
    return g && g->activeInTree();
}

void setText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->text = s;
}

}  // namespace

// ------------------------------------------------------------ lifecycle

void JamGameController::askInterstitial() {
    // Counted before the manager is looked up, so the number tells how often an interstitial was
    // asked for, not how often one appeared.
    ++interstitials_;
    if (auto* ads = AdsCallerManager::Instance()) ads->ShowInterstitial();
}

void JamGameController::awake() {
    // Before the puzzle's own start-up: the interstitial the last scene asked for.
    auto& prefs = engine().prefs();
    // A one-shot request kept in the preferences: the next and restart buttons write 1, and the
    // next awake() acts on it and writes 0, so that a later start does not ask again.
    if (state::keys::ShowAd.read(prefs) == 1) {
        askInterstitial();
        state::keys::ShowAd.write(prefs, 0);
    }
    bindAll();
}

void JamGameController::start() {
    // The stored level may lie past the end of the list; showLevel() wraps it round.
    showLevel(jam::JamProgress(engine().prefs()).levelReached());
}

void JamGameController::update() {
    // Arrows, Tab and Enter reach the buttons only while a panel is up.
    if (auto* ui = engine().system<platform::UiInput>()) ui->menuNavigation = panelOpen();
    // Runs after menuNavigation is set, so a panel opened by a key here gets the arrows from the
    // next update on.
    handleKeys();
    // The session is finished as soon as the last move is made, while its car is still driving.
    // Waiting for busy() lets the car cross the kerb before the completion hook runs, but not
    // complete its drive along the road.
    if (session_ && session_->finished() && !finishReported_ && !(view && view->busy()))
        reportFinish();
}

void JamGameController::play(const platform::Ref<platform::AudioSource>& sound) {
    // The stored value reads the other way round from its name: 1 mutes, and every other value
    // plays.
    if (state::keys::Sound.read(engine().prefs()) == 1) return;  // sound effects off
    if (auto* s = sound.get()) s->play();
}

void JamGameController::onDisable() {
    if (auto* ui = engine().system<platform::UiInput>()) ui->menuNavigation = true;
}

// ------------------------------------------------------------ levels

void JamGameController::showLevel(int i) {
    const int n = static_cast<int>(levels.size());
    // An empty list never enters the loop, which also keeps the modulo below from dividing by
    // zero.
    for (int tries = 0; tries < n; ++tries) {
        // The double modulo brings negative indices into range too. With 10 levels, 10 becomes 0,
        // and -1 becomes (-1 + 10) % 10 = 9.
        const int k = ((i + tries) % n + n) % n;
        const jam::LevelEntry& level = levels[size_t(k)];
        if (!level.playable()) {
            platform::Log::error(level.error + "; skipped");
            continue;
        }
        levelIndex_ = k;
        // The view holds a pointer to the board it was last shown. Once the old session is
        // replaced, show() has to hand over the new board before the view is used again.
        session_ = std::make_unique<jam::PuzzleSession>(level.board, starRule);
        finishReported_ = false;
        selected_.reset();
        hint_.reset();
        if (auto* v = view.get()) v->show(session_->board(), skin());
        // The level hook: label, level number and start event.
        setText(levelText, "LEVEL " + std::to_string(k + 1));
        // The manager and the event count levels from 1, while levelIndex_ counts from 0. A replay
        // comes through here as well and sends the start event again.
        if (auto* m = manager.get()) m->levelno = k + 1;
        startup::CustomAnalytics::eventMessage("parkinhjam_" + std::to_string(k + 1) + "_start");
        refreshTexts();
        return;
    }
    // Nothing has been replaced at this point, so a session shown earlier stays in play.
    platform::Log::error("Parking jam: no playable level in the level list");
}

void JamGameController::replay() {
    // Builds a new session and clears finishReported_, so it works after a finish, when
    // RestartLevel() refuses.
    showLevel(levelIndex_);
}

void JamGameController::reportFinish() {
    // Stops update() from reporting again and makes Pause, Undo, RestartLevel, SkipLevel and
    // SolveNow refuse until the next showLevel().
    finishReported_ = true;
    const int stars = session_->stars();
    const int paid = jam::JamProgress(engine().prefs()).recordFinish(levelIndex_, stars);
    // With 2 stars, icons 0 and 1 are lit and icon 2 is greyed.
    for (size_t i = 0; i < starIcons.size(); ++i)
        if (auto* img = starIcons[i].get()) img->color = int(i) < stars ? kStarOn : kStarOff;
    setText(earnedText, paid > 0 ? "+" + std::to_string(paid) : "");
    refreshTexts();
    if (!session_->skipped()) play(completeSound);
    // The finish hook.
    if (auto* m = manager.get()) m->CompleteLevel();
}

// ------------------------------------------------------------ hooks' buttons

void JamGameController::NextComp() {
    state::keys::ShowAd.write(engine().prefs(), 1);
    // After the last level the index runs past the end and showLevel() wraps to the first playable
    // one.
    showLevel(levelIndex_ + 1);
    platform::GameObject::setActive(CompletePanel, false);
    platform::GameObject::setActive(pauseBtn, true);
    if (adLevels < 2) {
        askInterstitial();
        adLevels = 0;
    } else {
        ++adLevels;
    }
}

void JamGameController::RestartComp() {
    state::keys::ShowAd.write(engine().prefs(), 1);
    replay();
    platform::GameObject::setActive(CompletePanel, false);
    platform::GameObject::setActive(pauseBtn, true);
}

void JamGameController::RestartPause() {
    state::keys::ShowAd.write(engine().prefs(), 1);
    replay();
    platform::GameObject::setActive(pausePanel, false);
    // Pause() raised this flag and stopped the clock. Both have to be undone here, because this
    // button leaves the pause without going through ResumeGame().
    paused_ = false;
    engine().clock().setTimeScale(1);
}

// ------------------------------------------------------------ play

bool JamGameController::panelOpen() const {
    return shown(pausePanel) || shown(CompletePanel) || shown(skinsPanel);
}

bool JamGameController::playing() const {
    // paused_ is tested apart from the panels, so a pause also blocks play in a scene that has no
    // pause panel.
    return session_ && !session_->finished() && !paused_ && !panelOpen();
}

void JamGameController::Pause() {
    if (!session_ || finishReported_) return;
    paused_ = true;
    platform::GameObject::setActive(pausePanel, true);
    engine().clock().setTimeScale(0);
    if (auto* m = manager.get()) m->PauseBtn();
}

void JamGameController::ResumeGame() {
    paused_ = false;
    platform::GameObject::setActive(pausePanel, false);
    engine().clock().setTimeScale(1);
    if (auto* m = manager.get()) m->Resume();
}

void JamGameController::move(jam::Move m) {
    // Only the car that is still moving is locked. Other cars can be driven meanwhile, since the
    // session is already up to date and just the picture lags behind.
    if (!playing() || (view && view->animating(m.car))) return;
    auto out = session_->move(m);
    // An empty result means that the session made no move, so the hint, the selection and the
    // sounds are left alone.
    if (!out) return;
    if (auto* v = view.get()) v->animate(m, *out);
    play(out->leaves ? leaveSound : bumpSound);
    // The session has already taken the car off the lot, so SelectNext() passes over it. If it was
    // the last one, SelectNext() returns at once and afterChange() clears the selection.
    if (out->leaves && selected_ == m.car) SelectNext(1);
    afterChange();
}

void JamGameController::afterChange() {
    // A hint was worked out for the lot before the change and may no longer fit it.
    hint_.reset();
    if (auto* v = view.get()) v->showHint(std::nullopt);
    if (selected_ && session_ && !session_->lot().present(*selected_)) selected_.reset();
    if (auto* v = view.get()) v->select(selected_);
    refreshTexts();
}

void JamGameController::Tap(int car, jam::Way way) {
    move({car, way});
}

void JamGameController::Undo() {
    // undo() stands last because it changes the session, so it must run only when the other tests
    // have passed. Until the finish is reported, even the move that cleared the lot can be taken
    // back.
    if (!session_ || finishReported_ || !session_->undo()) return;
    if (auto* v = view.get()) v->reset(session_->lot());
    afterChange();
}

void JamGameController::Hint() {
    if (!playing()) return;
    hint_ = session_->hint();
    // An empty hint is passed on too and hides the marker.
    if (auto* v = view.get()) v->showHint(hint_);
}

void JamGameController::RestartLevel() {
    if (!session_ || finishReported_) return;
    session_->restart();
    if (auto* v = view.get()) v->reset(session_->lot());
    afterChange();
}

void JamGameController::SkipLevel() {
    if (!session_ || finishReported_) return;
    // Only the session is finished here. reset() then drops the running animations, so busy() is
    // false and the next update() reports the finish.
    session_->skip();
    if (auto* v = view.get()) v->reset(session_->lot());
    afterChange();
}

void JamGameController::SolveNow() {
    if (!session_ || finishReported_) return;
    session_->solveAll();
    if (auto* v = view.get()) v->reset(session_->lot());
    afterChange();
}

// ------------------------------------------------------------ skins

int JamGameController::skin() const {
    const int s = jam::JamProgress(engine().prefs()).skin();
    // A stored index that no longer fits the list falls back to 0: with 4 skins, both 4 and -1
    // give 0.
    return s >= 0 && s < static_cast<int>(skins.size()) ? s : 0;
}

void JamGameController::OpenSkins() {
    platform::GameObject::setActive(skinsPanel, true);
    refreshTexts();
}

void JamGameController::CloseSkins() {
    platform::GameObject::setActive(skinsPanel, false);
}

void JamGameController::SkinButton(int s) {
    if (s < 0 || s >= static_cast<int>(skins.size())) return;
    jam::JamProgress progress(engine().prefs());
    // Wearing is tried first and buying only if that fails, so a skin already owned is not paid
    // for again. When both fail, nothing changes.
    if (!progress.wearSkin(s) && !progress.buySkin(s, skins[size_t(s)].price)) return;
    if (auto* v = view.get()) v->dress(skin());
    refreshTexts();
}

void JamGameController::refreshTexts() {
    jam::JamProgress progress(engine().prefs());
    setText(coinsText, std::to_string(progress.coins()));
    for (size_t i = 0; i < skinLabels.size() && i < skins.size(); ++i) {
        const int s = static_cast<int>(i);
        // Compared with skin() and not with the stored index, so the label matches the skin the
        // view is given even when the stored index is out of range. In use is tested before owned,
        // because a worn skin can be both.
        const std::string state = s == skin()        ? "IN USE"
                                  : progress.owns(s) ? "OWNED"
                                                     : std::to_string(skins[i].price) + " COINS";
        setText(skinLabels[i], skins[i].name + "  " + state);
    }
}

// ------------------------------------------------------------ keys, pad, pointer

void JamGameController::SelectNext(int step) {
    if (!session_ || session_->finished()) return;
    const int n = static_cast<int>(session_->board().cars.size());
    // With nothing selected, the search starts just outside the list: from -1 a forward step tries
    // car 0 first, and from n a backward step tries car n - 1.
    int k = selected_.value_or(step > 0 ? -1 : n);
    // Only the sign of step counts. The n tries end on the starting car, so with 5 cars and only
    // car 4 left, the search goes 0, 1, 2, 3 and settles on 4 again.
    for (int tries = 0; tries < n; ++tries) {
        k = ((k + (step >= 0 ? 1 : -1)) % n + n) % n;
        if (session_->lot().present(k)) {
            selected_ = k;
            break;
        }
    }
    if (auto* v = view.get()) v->select(selected_);
}

void JamGameController::DriveToward(jam::Facing f) {
    // The first press only picks a car; a second one drives it.
    if (!selected_) {
        SelectNext(1);
        return;
    }
    const jam::Car& c = session_->board().cars[size_t(*selected_)];
    // A car facing east goes forward on East and back on West; North and South do nothing, as cars
    // move only along their own axis.
    if (c.facing == f) move({*selected_, jam::Way::Forward});
    if (jam::driveFacing(c, jam::Way::Back) == f) move({*selected_, jam::Way::Back});
}

void JamGameController::DriveSelected() {
    if (selected_)
        move({*selected_, jam::Way::Forward});
    else
        SelectNext(1);
}

void JamGameController::handleKeys() {
    auto& in = platform::Input::of(engine());
    if (in.pressed(Key::Escape) || in.pressed(Key::P)) {
        // Back closes what is open: the pause, the skins, else pauses.
        if (paused_)
            ResumeGame();
        else if (shown(skinsPanel))
            CloseSkins();
        else if (!panelOpen())
            Pause();
    }
    // Checked after the Escape handling, so a pause opened just now also blocks the other keys
    // pressed in the same frame.
    if (!playing()) return;
    struct Binding {
        Key key;
        void (*run)(JamGameController&, bool shift);
    };
    // clang-format off
    static const Binding bindings[] = {
        {Key::Tab,   [](JamGameController& c, bool shift) { c.SelectNext(shift ? -1 : 1); }},
        {Key::Up,    [](JamGameController& c, bool) { c.DriveToward(jam::Facing::North); }},
        {Key::Down,  [](JamGameController& c, bool) { c.DriveToward(jam::Facing::South); }},
        {Key::Left,  [](JamGameController& c, bool) { c.DriveToward(jam::Facing::West); }},
        {Key::Right, [](JamGameController& c, bool) { c.DriveToward(jam::Facing::East); }},
        {Key::Enter, [](JamGameController& c, bool) { c.DriveSelected(); }},
        {Key::Space, [](JamGameController& c, bool) { c.DriveSelected(); }},
        {Key::C,     [](JamGameController& c, bool) { c.Undo(); }},
        {Key::G,     [](JamGameController& c, bool) { c.Hint(); }},
        {Key::R,     [](JamGameController& c, bool) { c.RestartLevel(); }},
    };
    // clang-format on
    for (const Binding& b : bindings)
        if (in.pressed(b.key)) b.run(*this, in.held(Key::Shift));
}

void JamGameController::pointerRelease(glm::vec2 from, glm::vec2 drag) {
    if (!playing() || !view) return;
    // The screen the pointer is measured on: the one the buttons are laid out on.
    const auto& mode = engine().device().screen();
    const auto* ui = engine().system<platform::UiInput>();
    // Without a UI system, the device's own screen size is used.
    const glm::vec2 size = ui ? ui->screenSize() : glm::vec2(mode.width, mode.height);
    auto car = view->pick(from, size, session_->lot());
    if (!car) return;
    // Set before the move, so that if this car drives off, move() passes the selection on to the
    // next one.
    selected_ = car;
    // A drag of (20, 15) has length 25 and is a swipe; (15, 15) has about 21 and still counts as a
    // tap.
    const bool swipe = glm::length(drag) >= kSwipePixels;
    Tap(*car, swipe ? view->wayOf(*car, drag, size) : jam::Way::Forward);
    // move() can return before afterChange(), for a car still driving for instance; the mark has
    // to follow the new selection then too.
    if (auto* v = view.get()) v->select(selected_);
}

// ------------------------------------------------------------ bindings

void JamGameController::bindAll() {
    using Fn = void (JamGameController::*)();
    // clang-format off
    static const std::pair<const char*, Fn> plain[] = {
        {"NextComp", &JamGameController::NextComp},
        {"RestartComp", &JamGameController::RestartComp},
        {"RestartPause", &JamGameController::RestartPause},
        {"Pause", &JamGameController::Pause},
        {"ResumeGame", &JamGameController::ResumeGame},
        {"Undo", &JamGameController::Undo},
        {"Hint", &JamGameController::Hint},
        {"RestartLevel", &JamGameController::RestartLevel},
        {"SkipLevel", &JamGameController::SkipLevel},
        {"OpenSkins", &JamGameController::OpenSkins},
        {"CloseSkins", &JamGameController::CloseSkins},
        {"SolveNow", &JamGameController::SolveNow},
        {"DriveSelected", &JamGameController::DriveSelected},
    };
    // clang-format on
    for (auto& [name, fn] : plain)
        bindHandler(name, [this, fn = fn] { (this->*fn)(); });
    bindHandler("SkinButton", [this](int s) { SkinButton(s); });
    bindHandler("SelectNext", [this](int step) { SelectNext(step); });
    // 0 north, 1 east, 2 south, 3 west.
    bindHandler("DriveToward", [this](int f) {
        // The number comes from the caller, so it is checked before the cast; other values are
        // ignored.
        if (f >= 0 && f < 4) DriveToward(static_cast<jam::Facing>(f));
    });
    auto i64 = [](int v) { return FieldValue(int64_t(v)); };
    // Reads any of the session's int getters through a member pointer, and gives 0 while there is
    // no session.
    auto sessionInt = [this](int (jam::PuzzleSession::*get)() const) {
        return FieldValue(int64_t(session_ ? ((*session_).*get)() : 0));
    };
    exposeField("cars_left", [sessionInt] { return sessionInt(&jam::PuzzleSession::carsLeft); });
    exposeField("bumps", [sessionInt] { return sessionInt(&jam::PuzzleSession::bumps); });
    exposeField("moves", [sessionInt] { return sessionInt(&jam::PuzzleSession::moves); });
    exposeField("stars", [sessionInt] { return sessionInt(&jam::PuzzleSession::stars); });
    exposeField("level", [this, i64] { return i64(levelIndex_); });
    exposeField("adLevels", [this, i64] { return i64(adLevels); });
    exposeField("interstitialsAsked", [this, i64] { return i64(interstitials_); });
    exposeField("coins", [this, i64] { return i64(jam::JamProgress(engine().prefs()).coins()); });
    exposeField("skin", [this, i64] { return i64(skin()); });
    // -1 stands for no car, since 0 is a valid index; hint_car does the same.
    exposeField("selected", [this, i64] { return i64(selected_.value_or(-1)); });
    exposeField("hint_car", [this, i64] { return i64(hint_ ? hint_->car : -1); });
    exposeField("hint_way", [this] {
        return FieldValue(std::string(!hint_                            ? ""
                                      : hint_->way == jam::Way::Forward ? "forward"
                                                                        : "back"));
    });
    // Follows the report and not the session, so it turns true only after the last car has cleared
    // the kerb.
    exposeField("finished", [this] { return FieldValue(finishReported_); });
    auto plays = [](const platform::Ref<platform::AudioSource>& s) {
        return FieldValue(int64_t(s.get() ? s.get()->playCount() : 0));
    };
    exposeField("bumpSoundPlays", [this, plays] { return plays(bumpSound); });
    exposeField("leaveSoundPlays", [this, plays] { return plays(leaveSound); });
    exposeField("animating", [this] { return FieldValue(view && view->busy()); });
}

}  // namespace parkline
