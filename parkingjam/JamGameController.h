// The puzzle's scene controller: shows level after level of the shipped
// list, turns taps, swipes, keys and pad buttons into moves, keeps undo,
// hints, restart and skip, pays the puzzle's coins, sells skins, and
// carries the game's hooks: the interstitial at start, the level label and
// start event, the finish hook into ParkingjamMnager, and the completion and
// pause panels' next and restart buttons.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parkingjam/puzzle/LevelFile.h"
#include "parkingjam/puzzle/PuzzleSession.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Image;
class Text;
}  // namespace platform

namespace parkline {

class JamLotView;
class ParkingjamMnager;

struct JamSkin {
    std::string name;
    int price = 0;
};

class JamGameController : public platform::Component {
public:
    std::string_view className() const override { return "JamGameController"; }
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    // ---- The game's hooks ----
    ObjectRef CompletePanel;
    ObjectRef pausePanel;
    ObjectRef pauseBtn;
    // Next presses since the last interstitial asked for (0 when not set).
    int adLevels = 0;

    // ---- Scene content ----
    platform::Ref<ParkingjamMnager> manager;
    platform::Ref<JamLotView> view;
    TextRef levelText;                                      // "LEVEL n"
    TextRef coinsText;                                      // the puzzle's coin balance
    std::vector<platform::Ref<platform::Image>> starIcons;  // on the completion panel
    TextRef earnedText;  // coins paid for the level just finished
    ObjectRef skinsPanel;
    std::vector<TextRef> skinLabels;  // one per skin: name and price or state
    std::vector<JamSkin> skins;
    std::vector<jam::LevelEntry> levels;
    // A blocked car's horn, a car driving off, the level cleared.
    platform::Ref<platform::AudioSource> bumpSound, leaveSound, completeSound;
    jam::StarRule starRule;

    // ---- Hooks' buttons ----
    void NextComp();
    void RestartComp();
    void RestartPause();

    // ---- Play ----
    void Pause();
    void ResumeGame();
    void Undo();
    void Hint();
    void RestartLevel();
    // The skip the scene's ParkingjamMnager asks for: finishes as solved.
    void SkipLevel();
    void OpenSkins();
    void CloseSkins();
    // Wears an owned skin, or buys it when the coins suffice.
    void SkinButton(int skin);
    // Drives car k one way (a tap or a swipe on it).
    void Tap(int car, jam::Way way);
    // Clears the lot at once without animation (scenario aid).
    void SolveNow();
    // Keyboard and pad: choose a car, then drive it.
    void SelectNext(int step);
    void DriveToward(jam::Facing f);
    void DriveSelected();

    // ---- Pointer on the lot (screen pixels) ----
    // A release after pressing at `from`: a tap (no drag) drives the car
    // under it forward, a swipe drives it the way of the drag.
    void pointerRelease(glm::vec2 from, glm::vec2 drag);
    static constexpr float kSwipePixels = 24.0f;

    // ---- State ----
    int levelIndex() const { return levelIndex_; }
    const jam::PuzzleSession* session() const { return session_.get(); }
    std::optional<int> selected() const { return selected_; }
    std::optional<jam::Move> hint() const { return hint_; }
    bool levelFinished() const { return finishReported_; }
    // Interstitials asked for by the hooks (start and next), for checks.
    int interstitialsAsked() const { return interstitials_; }

    void awake() override;
    void start() override;
    void update() override;
    // Gives the arrows back to the buttons of whatever scene comes next.
    void onDisable() override;

private:
    // Shows the first playable level from index i on (wrapping round the
    // list); unplayable ones are logged and passed over.
    void showLevel(int i);
    void replay();
    void move(jam::Move m);
    void afterChange();
    void reportFinish();
    void handleKeys();
    bool playing() const;
    bool panelOpen() const;
    int skin() const;
    void refreshTexts();
    void bindAll();
    void askInterstitial();
    void play(const platform::Ref<platform::AudioSource>& sound);

    int levelIndex_ = -1;
    std::unique_ptr<jam::PuzzleSession> session_;
    std::optional<int> selected_;
    std::optional<jam::Move> hint_;
    bool finishReported_ = false;
    bool paused_ = false;
    int interstitials_ = 0;
};

}  // namespace parkline
