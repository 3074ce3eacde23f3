/*
 * Reads the stored settings, applies them to the menu's images, sounds and render quality, and
 * writes back what the player changes. Startup and button clicks go through the same handlers, so
 * picture, effect and stored value are set in one place. The on/off settings flip a flag held in
 * the menu and store the inverse, while the choice settings take the wanted value as an argument.
 */
#include "menu/MenuSettings.h"

#include <array>

#include "menu/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/ui/Button.h"
#include "state/FirstRunDefaults.h"
#include "state/Keys.h"

namespace parkline {

namespace keys = state::keys;
using M = MenuManager;

namespace {

// The engine's quality level for the stored "quality" 0, 1, 2.
constexpr std::array<int, 3> kEngineQuality = {0, 2, 5};
// Unselected tab labels are white with this shadow; the selected one is black with none.
constexpr glm::vec2 kTabShadow{0, 3};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kBlack{0, 0, 0, 1};

// Changes the volume and nothing else, so a muted sound keeps its play state and is heard again
// once the volume returns to 1.
void setVolume(const M::SoundRef& s, bool on) {
    if (auto* a = s.get()) a->volume = on ? 1.0f : 0.0f;
}

}  // namespace

// The defaults have to be written before applyStored reads the keys, otherwise a first run would
// apply values that were not yet set.
void MenuSettings::CheckSettings() {
    auto& e = m_.engine();
    if (state::FirstRunDefaults::writeIfFirstRun(e.prefs(), e.device()))
        for (auto& t : m_.Tuts)
            M::show(t, true);
    applyStored();
}

// Each flag is loaded as the opposite of its stored state and toggled once:
// images, volumes and the stored value then agree.
void MenuSettings::applyStored() {
    // With 1 stored for the front camera, frontCamShow is loaded as true, the toggle turns it
    // false, the image shows off and 1 is written back. Loading the real state here instead would
    // invert the setting at each start.
    auto& prefs = m_.engine().prefs();
    m_.frontCamShow = keys::FrontCam.read(prefs) == 1;
    showFrontCamera();
    m_.backCamShow = keys::BackCam.read(prefs) == 1;
    showBackCamera();
    m_.sound = keys::Sound.flag(prefs);
    SetSound();
    m_.music = keys::Music.flag(prefs);
    SetMusic();
    SelectSwapControls(keys::Swap.read(prefs));
    setQualitySettings(keys::Quality.read(prefs));
    SetControls(keys::Controls.read(prefs));
    m_.UpdateCoins();
}

// The flag and the stored number run opposite ways: a flag going from false to true stores 0.
// Callers use the returned new state to choose the picture and the effect.
bool MenuSettings::toggle(bool& flag, const state::PrefKey& key) {
    flag = !flag;
    key.write(m_.engine().prefs(), flag ? 0 : 1);  // settings store 1 for "off"
    return flag;
}

void MenuSettings::SetSound() {
    const bool on = toggle(m_.sound, keys::Sound);
    M::setSprite(m_.SoundImage, on ? m_.onBtn : m_.offBtn);
    for (auto& s : m_.sounds)
        setVolume(s, on);
}

void MenuSettings::SetMusic() {
    const bool on = toggle(m_.music, keys::Music);
    M::setSprite(m_.MusicImage, on ? m_.onBtn : m_.offBtn);
    setVolume(m_.musics, on);
}

void MenuSettings::showFrontCamera() {
    const bool on = toggle(m_.frontCamShow, keys::FrontCam);
    M::setSprite(m_.FrontCamImage, on ? m_.onBtn : m_.offBtn);
    // The back camera's button can be clicked only while the front camera is on. Its own stored
    // setting is not changed by this.
    if (auto* img = m_.backCamImage.get())
        if (auto* b = img->object().getComponent<platform::Button>()) b->interactable = on;
}

void MenuSettings::showBackCamera() {
    const bool on = toggle(m_.backCamShow, keys::BackCam);
    M::setSprite(m_.backCamImage, on ? m_.onBtn : m_.offBtn);
}

// Zero selects the buttons and other values select the wheel. The value is stored as 0 or 1, so a
// stray 7 becomes 1 in the preferences.
void MenuSettings::SetControls(int controls) {
    const bool wheel = controls != 0;
    keys::Controls.write(m_.engine().prefs(), wheel ? 1 : 0);
    M::setSprite(m_.ControlsWheel, wheel ? m_.SelectedControls : m_.NotSelectedControls);
    M::setSprite(m_.ControlsBtn, wheel ? m_.NotSelectedControls : m_.SelectedControls);
}

// Works as SetControls does: nonzero means right and is stored as 1, and both pictures are set so
// that one side looks selected.
void MenuSettings::SelectSwapControls(int no) {
    const bool right = no != 0;
    keys::Swap.write(m_.engine().prefs(), right ? 1 : 0);
    M::setSprite(m_.swapleft, right ? m_.leftswap : m_.selectedLeftSwap);
    M::setSprite(m_.swapright, right ? m_.SelectedRightSwap : m_.rightSwap);
}

void MenuSettings::setQualitySettings(int no) {
    for (auto& q : m_.qualityBtns)
        M::show(q, false);
    // The markers are already hidden here, so a value outside 0 to 2 leaves no quality button
    // marked, while the stored quality and the engine's level stay as they were. A valid 2 is
    // stored as 2 and sets engine level 5.
    if (no < 0 || no >= static_cast<int>(kEngineQuality.size())) return;
    keys::Quality.write(m_.engine().prefs(), no);
    if (static_cast<size_t>(no) < m_.qualityBtns.size()) M::show(m_.qualityBtns[size_t(no)], true);
    platform::GraphicsQuality::of(m_.engine()).setLevel(kEngineQuality[size_t(no)]);
}

// The images, labels and panels may differ in number, so the loop runs to the longest list and
// checks each list's size before indexing. With 4 images and 3 panels, the fourth pass sets just
// the image. An index that matches no tab deselects them all.
void MenuSettings::SettingTabBtn(int no) {
    const size_t tabs =
        std::max({m_.TabBtnsImage.size(), m_.TabBtnsText.size(), m_.settingsTabPanel.size()});
    for (size_t i = 0; i < tabs; ++i) {
        const bool selected = static_cast<int>(i) == no;
        if (i < m_.TabBtnsImage.size())
            M::setSprite(m_.TabBtnsImage[i],
                         selected ? m_.selectedTabSprite : m_.NotSelectedTabSprite);
        if (i < m_.TabBtnsText.size())
            if (auto* t = m_.TabBtnsText[i].get()) {
                t->color = selected ? kBlack : kWhite;
                t->shadowOffset = selected ? glm::vec2(0) : kTabShadow;
            }
        if (i < m_.settingsTabPanel.size()) M::show(m_.settingsTabPanel[i], selected);
    }
    // The third tab also shows the ad choice, read afresh on opening. A set flag means declined,
    // hence the off picture.
    if (no == 2)
        M::setSprite(m_.personalizedAdBtn,
                     keys::Npa.flag(m_.engine().prefs()) ? m_.offBtn : m_.onBtn);
}

// The highlights are set before the panel appears, so it opens with the stored choice already
// marked.
void MenuSettings::OpenPrivayPanel() {
    const bool declined = keys::Npa.flag(m_.engine().prefs());
    M::show(m_.declineHighlighter, declined);
    M::show(m_.acceptHighlighter, !declined);
    M::show(m_.privacyPanel, true);
}

void MenuSettings::PrivacyClick() {
    m_.engine().device().openUrl(PARKLINE_PRIVACY_URL);
}

// Nothing records the consent choice yet: both buttons leave "npa" as it is.
void MenuSettings::PAAccept() {}

void MenuSettings::PADecline() {}

void MenuSettings::Rateus() {
    m_.engine().device().openUrl(PARKLINE_STORE_URL);
}

// Every save is committed when it is made, so quitting loses nothing.
void MenuSettings::Quit() {
    m_.engine().device().quit();
}

}  // namespace parkline
