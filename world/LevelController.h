// What level objects tell the level controller. The gameplay scene's
// controller implements it; level components hold it by weak handle and do
// nothing when it is absent.
#pragma once

namespace parkline {

class LevelController {
public:
    virtual ~LevelController() = default;

    // The camera fly-in is still under way: keep the HUD hidden. Called every
    // frame of the fly-in.
    virtual void HideObjects() = 0;
    // The fly-in has arrived: play may begin. Called once per level, right
    // before activateArrows().
    virtual void setGamestarts(bool on) = 0;
    // Called once per level when the fly-in arrives, after setGamestarts(true).
    virtual void activateArrows() = 0;
};

}  // namespace parkline
