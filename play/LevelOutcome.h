// How a level ends: the bays used in order, the completion with its reward,
// unlocks and orbiting camera, and the failure with its panel. Owned by the
// gameplay controller, whose Check, MissionComplete, failed and friends
// forward here.
#pragma once

namespace parkline {

class GameplayManager;

class LevelOutcome {
public:
    // The completed level's camera orbit, and where it stops shrinking.
    static constexpr float kOrbitDegreesPerSecond = 30.0f;
    static constexpr float kOrbitShrinkPerSecond = 1.5f;
    static constexpr float kOrbitMinDistance = 3.0f;
    static constexpr float kOrbitMinHeight = 6.0f;
    // "TotalLevelCompleted" values that open the hard and the VIP mode.
    static constexpr int kTotalOpensHard = 21;
    static constexpr int kTotalOpensVip = 11;

    explicit LevelOutcome(GameplayManager& gm) : gm_(gm) {}

    // A successful stop in the current bay.
    void Check();
    void MissionComplete();
    void Complete();
    void UnlockNextLevel();
    void CheckToOpenMode();
    // The race lost.
    void failed();
    void MissionFail();
    // Every frame between the completion and its panel.
    void orbit(double dt);

private:
    void payReward();
    GameplayManager& gm_;
};

}  // namespace parkline
