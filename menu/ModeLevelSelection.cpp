/*
 * Turns stored progress into open level buttons, open modes and completion labels, then carries
 * the player's pick through to the scene load. CheckLevels writes the flags that open modes, and
 * checkModes and openMode read them, so it has to run first for new progress to show. SelectMode
 * sets the mode that LoadLevel looks up in the table of rows. From there the path leads through
 * the garage or straight to StartLevel, which loads the scene after a delay.
 */
#include "menu/ModeLevelSelection.h"

#include <algorithm>

#include "ads/AdsCallerManager.h"
#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/tween/DelayedCallbacks.h"
#include "platform/ui/Button.h"
#include "state/Keys.h"
#include "state/ModeKeys.h"
#include "state/Progress.h"

namespace parkline {

namespace keys = state::keys;
using M = MenuManager;
using Row = ModeLevelSelection::Row;
using Pick = ModeLevelSelection::Pick;

// A row's position must equal its index, because row() looks it up by position. The table is
// static, so a row pointer stays valid inside a delayed call. Null members switch steps off:
// without longText checkModes skips the row, and without levelPanel openMode ignores it, as for
// mode 0.
const std::array<Row, 7>& ModeLevelSelection::rows() {
    // clang-format off
    static const std::array<Row, 7> table = {{
        {0, &M::simpleModePanel, Pick::Garage, nullptr, nullptr, nullptr, true,
         nullptr, nullptr, nullptr, &M::mode1text, &M::mode1CompletedText, &M::mode1slider},
        {1, &M::HardModePanel, Pick::Garage, &M::Mode2Levelspanel, &M::mode2Information,
         "DeactivatePanel2", false, &M::lockMode2Image, &M::Mode2Image, &M::Mode2unlockSprite,
         &M::mode2text, &M::mode2completedtext, &M::mode2slider},
        {2, &M::VIPModePanel, Pick::StartNow, &M::Mode3LevelsPanel, &M::Mode3Information,
         "DeactivatePanel3", false, &M::lockMode3Image, &M::Mode3Image, &M::Mode3unlockSprite,
         &M::mode3text, &M::mode3completedtext, &M::mode3slider},
        {3, nullptr, Pick::Nothing, &M::Mode4LevelsPanel, &M::Mode4Information,
         "DeactivatePanel4", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {4, &M::SteeringOnlyPanel, Pick::Garage, &M::Mode5LevelsPanel, &M::Mode5Information,
         "DeactivatePanel5", false, &M::lockMode5Image, &M::Mode5Image, &M::Mode5unlockSprite,
         &M::mode5text, &M::mode5CompletedText, &M::mode5slider},
        {5, &M::MultiplayerPanel, Pick::Garage, &M::Mode6LevelsPanel, &M::Mode6Information,
         "DeactivatePanel6", false, &M::lockMode6Image, &M::Mode6Image, &M::Mode6unlockSprite,
         &M::mode6text, &M::mode6CompletedText, &M::mode6slider},
        {6, nullptr, Pick::Nothing, &M::Mode7LevelsPanel, &M::Mode7Information,
         "DeactivatePanel7", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    }};
    // clang-format on
    return table;
}

const Row* ModeLevelSelection::row(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= static_cast<int>(rows().size())) return nullptr;
    return &rows()[size_t(modeIndex)];
}

// For example, 7 unlocked levels of 30 give 23.33, shown as 23. The cast to float comes before the
// division, since whole-number division would give 0 for anything below 30.
int ModeLevelSelection::percent(int unlocked, int levels) {
    const float p = static_cast<float>(std::max(unlocked, 0)) / static_cast<float>(levels) * 100.0f;
    return static_cast<int>(p);
}

namespace {

// The level's picture is on the button's first child, not on the button itself. A button without
// children gives null and is left as it is.
platform::Image* levelImage(platform::GameObject& button) {
    platform::GameObject* first = button.child(0);
    return first ? first->getComponent<platform::Image>() : nullptr;
}

void showSprite(platform::GameObject& button, const std::string& sprite) {
    if (auto* img = levelImage(button)) img->sprite = sprite;
}

void pulse(platform::GameObject& button) {
    if (auto* a = button.getComponent<platform::AnimController>()) a->setEnabled(true);
}

void clickable(platform::GameObject& button) {
    if (auto* b = button.getComponent<platform::Button>()) b->interactable = true;
}

}  // namespace

int ModeLevelSelection::unlocked(int modeIndex) const {
    return m_.engine().prefs().getInt(state::ModeKeys::unlockLevels(modeIndex));
}

// The level buttons are updated mode by mode, then the total decides on further modes. The menu's
// levelsunlock is overwritten on each pass, so it ends with the count of the last mode in the
// list.
void ModeLevelSelection::CheckLevels() {
    auto& prefs = m_.engine().prefs();
    for (int i = 0; i < static_cast<int>(m_.gamemode.size()); ++i) {
        const int u = unlocked(i);
        m_.levelsunlock = u;
        showLevelButtons(i, u);
        // Mode 1 can also open through its own count, from 21 upwards, apart from the total tested
        // in openThresholds.
        if (i == 1 && u > kOpenAllAbove && prefs.getInt(state::ModeKeys::open(1)) == 0)
            prefs.setInt(state::ModeKeys::open(1), 1);
    }
    openThresholds();
}

// Buttons above the levels the game ships keep their locked scene state.
void ModeLevelSelection::showLevelButtons(int modeIndex, int u) {
    const M::modes& md = m_.gamemode[size_t(modeIndex)];
    // Levels are numbered from 1 and index the button list directly, so slot 0 is not touched. The
    // limit is the smaller of the list's last index and the shipped count: 31 slots and 20 shipped
    // levels give 20.
    const int last = std::min(static_cast<int>(md.button.size()) - 1, md.shippedLevels);
    auto button = [&](int level) { return md.button[size_t(level)].get(); };
    if (last >= 1)
        if (platform::GameObject* first = button(1)) {
            // Level 1 is not made clickable here, unlike the later levels; it changes its picture
            // once there is progress and pulses while there is none.
            if (u != 0)
                showSprite(*first, md.played);
            else
                pulse(*first);
        }
    // With u = 5 and last = 20, levels 2 to 4 become clickable and look played, level 5 gets the
    // play picture and pulses, and 6 onwards are untouched. If u is above last, no button in this
    // loop pulses.
    for (int j = 2; j <= std::min(u, last); ++j)
        if (platform::GameObject* b = button(j)) {
            clickable(*b);
            showSprite(*b, j == u ? md.play : md.played);
            if (j == u) pulse(*b);
        }
}

// A total of 11 opens mode 2, and 21 opens modes 1, 4 and 5 as well, since the limits themselves
// do not count. Flags that are already nonzero are not rewritten.
void ModeLevelSelection::openThresholds() {
    auto& prefs = m_.engine().prefs();
    auto open = [&](int modeIndex) {
        const std::string key = state::ModeKeys::open(modeIndex);
        if (prefs.getInt(key) == 0) prefs.setInt(key, 1);
    };
    const int total = keys::TotalLevelCompleted.read(prefs);
    if (total > kOpenAllAbove)
        for (int m : {1, 4, 5})
            open(m);
    if (total > kOpenVipAbove) open(2);
}

void ModeLevelSelection::checkModes() {
    auto& prefs = m_.engine().prefs();
    for (const Row& r : rows()) {
        if (!r.longText) continue;
        // A mode that is not open keeps its lock, picture and labels from the scene.
        if (!r.alwaysOpen && prefs.getInt(state::ModeKeys::open(r.index)) != 1) continue;
        const std::string p = std::to_string(percent(unlocked(r.index)));
        M::setText(m_.*r.longText, p + "% Completed");
        M::setText(m_.*r.shortText, p + "% ");
        if (r.lock) M::show(m_.*r.lock, false);
        if (r.image) M::setSprite(m_.*r.image, m_.*r.unlockSprite);
    }
    ShowCurrentLevel();
}

void ModeLevelSelection::ShowCurrentLevel() {
    M::show(m_.LoadingPanel, false);
    // The layout is computed every frame, so the scroll bars can be set now.
    if (m_.sliderValues.empty()) return;
    // The unlock count is used as an index into sliderValues and held inside the list: with 12
    // values, a count of 20 takes entry 11. The empty list has to be ruled out earlier, as top
    // would then be -1.
    const int top = static_cast<int>(m_.sliderValues.size()) - 1;
    for (const Row& r : rows())
        if (r.slider)
            if (auto* s = (m_.*r.slider).get())
                s->setValue(m_.sliderValues[size_t(std::clamp(unlocked(r.index), 0, top))]);
}

// A locked mode shows its notice, and asking again cancels the pending hide so the notice gets its
// full time. An open mode swaps the selection for its level panel under the loading panel, which
// stays for 3 seconds while the interstitial is requested after 1.
void ModeLevelSelection::openMode(int modeIndex) {
    const Row* r = row(modeIndex);
    if (!r || !r->levelPanel) return;
    const bool open =
        r->alwaysOpen || m_.engine().prefs().getInt(state::ModeKeys::open(modeIndex)) == 1;
    if (!open) {
        if (m_.isInvoking(r->noticeHide)) m_.cancelInvoke(r->noticeHide);
        M::show(m_.*r->notice, true);
        m_.invoke(r->noticeHide, kNoticeSeconds, [this, r] { M::show(m_.*r->notice, false); });
        return;
    }
    M::show(m_.*r->levelPanel, true);
    M::show(m_.ModeSelection, false);
    M::show(m_.LoadingPanel, true);
    platform::delayedCall(m_, kOpenInterstitialDelay, [] {
        if (auto* ads = AdsCallerManager::Instance()) ads->ShowInterstitial();
    });
    platform::delayedCall(m_, kOpenLoadingSeconds, [this] { M::show(m_.LoadingPanel, false); });
}

void ModeLevelSelection::SelectMode(int no) {
    m_.mode = no;
    auto& prefs = m_.engine().prefs();
    keys::ShowAd.write(prefs, 1);  // the gameplay scene opens with an interstitial
    keys::Mode.write(prefs, no);
}

// The level is checked before anything is stored, so a refused pick leaves the previous level in
// place. With 20 shipped levels, 0 and 21 are refused. Modes that have no row or pick nothing skip
// the check: their level is stored and no scene or garage follows.
void ModeLevelSelection::LoadLevel(int no) {
    const Row* r = row(m_.mode);
    if (r && r->pick != Pick::Nothing) {
        // The scene's mode list can be shorter than the table, so a valid row does not prove that
        // gamemode has an entry.
        const M::modes* md = m_.mode < static_cast<int>(m_.gamemode.size())
                                 ? &m_.gamemode[size_t(m_.mode)]
                                 : nullptr;
        if (!md || no < 1 || no > md->shippedLevels) {
            platform::Log::info("MainMenu: level " + std::to_string(no) + " of mode " +
                                std::to_string(m_.mode) + " is not in the game");
            return;
        }
    }
    auto& prefs = m_.engine().prefs();
    keys::LoadBonusLevel.write(prefs, 0);
    keys::CurrentLevel.write(prefs, no);
    if (!r || r->pick == Pick::Nothing) return;
    m_.fromMenu = false;
    // This kind of mode goes straight to loading; the others open the garage first and then hide
    // their level list.
    if (r->pick == Pick::StartNow) return StartLevel();
    m_.opengarage();
    M::show(m_.*r->levelList, false);
}

void ModeLevelSelection::StartLevel() {
    M::show(m_.LoadingPanel, true);
    // The banner is hidden and then requested again. The order matters because the last value
    // stays stored, and a final 0 would let repeatHide keep hiding the banner.
    m_.SetActiveBannerInt(0);
    m_.SetActiveBannerInt(1);
    setloadingScene();
    // The scene name is chosen when the delay ends, so parkingjam must already be set and must
    // keep its value until then.
    m_.invoke("Load", kLoadDelay,
              [this] { m_.engine().loadScene(m_.parkingjam ? "Zede Viv" : "GameScene"); });
}

// Skips LoadLevel, so the stored level and mode stay as they are.
void ModeLevelSelection::ParkingJamMode() {
    m_.parkingjam = true;
    keys::ShowAd.write(m_.engine().prefs(), 1);
    StartLevel();
}

void ModeLevelSelection::setloadingScene() {
    const int count = static_cast<int>(m_.loadingScenes.size());
    const int i = state::Progress::nextLoadingPicture(m_.engine().prefs(), count);
    // The check covers an empty picture list, where no index is valid and the current image stays.
    if (i < count) M::setSprite(m_.loadingimage, m_.loadingScenes[size_t(i)]);
}

}  // namespace parkline
