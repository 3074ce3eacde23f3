// The menu's settings: first-run defaults, re-applying stored settings at
// every start, the toggles and choices of the settings tabs, the privacy
// panel and the two web pages.
#pragma once

#include "state/PrefKey.h"

namespace parkline {

class MenuManager;

class MenuSettings {
public:
    explicit MenuSettings(MenuManager& menu) : m_(menu) {}

    // First-run defaults (tutorial hints on a first run), then every stored
    // setting applied through its own handler.
    void CheckSettings();

    void SetSound();
    void SetMusic();
    void showFrontCamera();
    void showBackCamera();
    void SetControls(int controls);
    void SelectSwapControls(int no);
    void setQualitySettings(int no);
    void SettingTabBtn(int no);

    void OpenPrivayPanel();
    void PrivacyClick();
    // The consent buttons change nothing: nothing records the choice.
    void PAAccept();
    void PADecline();
    void Rateus();
    void Quit();

private:
    void applyStored();
    // The shared "off stores 1" toggle: flips `flag`, stores and returns it.
    bool toggle(bool& flag, const state::PrefKey& key);
    MenuManager& m_;
};

}  // namespace parkline
