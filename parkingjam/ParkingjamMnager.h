// The game's controller over the parking-jam scene: its pause, completion,
// loading and no-internet panels, the bottom banner, the pause before the
// completion panel on chosen levels, the level-clear event and the way back
// to the menu. The puzzle's controller (JamController) tells it the level on
// screen and when a level is finished.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace parkline {

class ParkingjamMnager : public platform::Component {
public:
    std::string_view className() const override { return "ParkingjamMnager"; }

    using ObjectRef = platform::Ref<platform::GameObject>;

    ObjectRef SkipButton;
    ObjectRef nextBtn;
    // The step behind the pending "AdBreakPanelOFF": 0 none, 1 complete, 2 home.
    int functionNo = 0;
    ObjectRef pausePanel;
    ObjectRef CompletePanel;
    ObjectRef pauseBtn;
    ObjectRef LoadingPanel;
    // The level on screen, from 1; set by the puzzle's level hook.
    int levelno = 0;
    // Levels whose number is a multiple of this wait 1 s before completing.
    int showInterstitialAfterLevels = 3;
    ObjectRef InternetNotAvailable;
    bool internetAvailable = false;
    // Banner wish: 0 hidden (kept hidden), 1 shown, 2 left as it is.
    int activeBannerInt = 0;

    // Asks the puzzle to skip its level (it then finishes it as solved).
    std::function<void()> skipLevel;

    // ---- Operations (buttons; the puzzle's finish hook calls CompleteLevel) ----
    void CompleteLevel();
    void LevelSkipped();
    void Home();
    void PauseBtn();
    void Resume();
    void HideNextBtn();
    void noInternet();
    void DisableNoInternet();
    void SetActiveBannerInt(int a);

    // The delayed steps.
    void AdBreakPanelOFF();
    void CompletetheLevel();

    void awake() override;
    void start() override;
    void update() override;

private:
    enum class Pending { None = 0, Complete = 1, Home = 2 };
    void pauseThen(Pending step);
    void completionStep();
    void homeStep();
    bool reachable();
    void bindAll();
};

}  // namespace parkline
