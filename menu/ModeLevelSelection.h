// Modes and levels in the menu: which level buttons and modes are open, the
// progress thresholds that open modes, the completion labels, the
// mode-opening rule shared by the six mode handlers, and what is stored
// before the gameplay or parking-jam scene loads.
#pragma once

#include <array>

#include "menu/MenuManager.h"

namespace parkline {

class ModeLevelSelection {
public:
    static constexpr int kModeLevels = 30;  // each mode counts 30 levels
    static constexpr int kOpenAllAbove = 20;
    static constexpr int kOpenVipAbove = 10;
    static constexpr double kOpenInterstitialDelay = 1.0;  // real time
    static constexpr double kOpenLoadingSeconds = 3.0;     // real time
    static constexpr double kNoticeSeconds = 3.0;
    static constexpr double kLoadDelay = 1.5;

    using M = MenuManager;
    // What picking a level of the mode does.
    enum class Pick { Nothing, Garage, StartNow };

    // One mode index as the menu sees it. Members left null do not apply.
    struct Row {
        int index;
        M::ObjectRef M::*levelList;  // hidden by a pick, shown by the garage's back
        Pick pick;
        M::ObjectRef M::*levelPanel;  // opened by the mode's handler
        M::ObjectRef M::*notice;      // locked-mode notice
        const char* noticeHide;       // its delayed hide
        bool alwaysOpen;
        M::ObjectRef M::*lock;
        M::ImageRef M::*image;
        std::string M::*unlockSprite;
        M::TextRef M::*longText;
        M::TextRef M::*shortText;
        M::ScrollRef M::*slider;
    };
    static const std::array<Row, 7>& rows();
    static const Row* row(int modeIndex);
    // u / 30 x 100 in single precision, truncated; negative counts show 0.
    static int percent(int unlocked, int levels = kModeLevels);

    explicit ModeLevelSelection(MenuManager& menu) : m_(menu) {}

    void CheckLevels();
    void checkModes();
    void ShowCurrentLevel();
    // The Check*Mode family: opens the level panel of an open mode, else
    // shows its notice for 3 seconds.
    void openMode(int modeIndex);
    void SelectMode(int no);
    void LoadLevel(int no);
    void StartLevel();
    void ParkingJamMode();
    void setloadingScene();

private:
    void showLevelButtons(int modeIndex, int unlocked);
    void openThresholds();
    int unlocked(int modeIndex) const;
    MenuManager& m_;
};

}  // namespace parkline
