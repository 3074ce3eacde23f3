// The start of a level, on a scene start and again for every level built in
// place: reads the chosen mode, level and vehicle, refuses what cannot be
// played, has the level built, spawns and binds the vehicle, and runs the
// loading panel and the camera fly-in until the HUD is shown. Owned by the
// gameplay controller, whose start operations forward here.
#pragma once

#include <string>

namespace parkline {

class GameplayManager;
class LevelScript;

class LevelStart {
public:
    static constexpr double kSettingDelay = 2.0;
    static constexpr double kControlPanelSeconds = 6.0;
    // Mode 0's first levels start with this many hits, whatever is stored.
    static constexpr int kFirstLevels = 4;
    static constexpr int kFirstLevelsHits = 8;

    explicit LevelStart(GameplayManager& gm) : gm_(gm) {}

    void startLevel();
    void setEnviornment();
    void Starts();
    void DeactivateLoadingPanel();
    void setting();
    void startfollowingplayer();
    void activateArrows();
    // Every frame: the first-time controls panel starts its closing countdown
    // only once no advertisement covers it, so the player gets to see it.
    void controlPanelCountdown();
    // The countdown is dropped (a choice made, or the panel closed).
    void keepControlPanel();
    // The level cannot be played: logged, and the fail panel shown.
    void cannotPlay(const std::string& reason);

private:
    bool prepareLevel();
    void showFirstLevelsHelp();
    void spawnVehicle();
    void bindVehicle();
    void showFirstBay(LevelScript& level);

    GameplayManager& gm_;
    bool controlPanelWaiting_ = false;  // shown, countdown not yet started
};

}  // namespace parkline
