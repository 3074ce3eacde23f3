// The hit counter of a level: how a collision uses up hits by mode, the
// hazard lights and crash icon of a first hit, the hit feedback, the failure
// when the hits run out where that is fatal, and the hit a checkpoint gives
// back. Owned by the gameplay controller, whose hit operations forward here;
// the counter and the lists stay the controller's fields.
#pragma once

namespace platform {
class GameObject;
}

namespace parkline {

class GameplayManager;

class LevelHits {
public:
    static constexpr double kIndicatorSeconds = 2.0;
    static constexpr double kChangeCamDelay = 0.5;

    explicit LevelHits(GameplayManager& gm) : gm_(gm) {}

    // A solid collision of the player's vehicle with `object`.
    void Crashed(platform::GameObject& object);
    // A checkpoint passed: one hit back, two when the counter had run out.
    void checkpointPassed();
    // HitsText shows the counter; the hit indicator restarts (hide, show).
    void showHitsCount();
    void restartCrashAnim();
    void setIndicators(bool on);
    // The next level in place: no object counted, no crash icon left.
    void clearLevel();
    // An opening barrier closes and stops counting as an obstacle.
    void openingObstacleHit(platform::GameObject& object);

private:
    bool counting() const;
    void showHits();
    void markFirstHit(platform::GameObject& object);
    void failOnHits();

    GameplayManager& gm_;
};

}  // namespace parkline
