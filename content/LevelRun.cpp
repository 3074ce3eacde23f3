/*
 * Plays one level from scene load to verdict by stepping the engine in fixed frames, so every
 * duration is game time, not wall time. The constructor brings the level to the point where the
 * car may move and keeps the manager only if that worked. The drive then alternates autopilot
 * steering with single frames, gathering hits and clearance until the mission completes or the
 * budget runs out. For a race, the same clock carries on until the opponent's time is known, and
 * the two times are compared.
 */
#include "content/LevelRun.h"

#include <algorithm>
#include <cstdio>

#include "content/GameScene.h"
#include "content/LevelAutopilot.h"
#include "play/GameplayManager.h"
#include "play/LevelPhase.h"
#include "play/PlayerScript.h"

namespace parkline {

namespace {

constexpr double kRaceLightsLimit = 10.0;  // game seconds

}  // namespace

// The failure is joined to the string, not formatted into the fixed buffer, so a long reason is
// not cut off.
std::string LevelMeasures::line() const {
    char text[200];
    std::snprintf(
        text, sizeof text,
        "mode %d level %d: %.1f s of %.0f s, %.0f m, %d hits, tightest %.2f m, %d records", mode,
        level, seconds, budget, static_cast<double>(pathLength), hits,
        static_cast<double>(clearance), records);
    std::string out = text;
    if (opponent > 0) {
        std::snprintf(text, sizeof text, ", opponent %.1f s", opponent);
        out += text;
    }
    return failure.empty() ? out : out + ": " + failure;
}

LevelRun::LevelRun(int mode, int level) : mode_(mode), level_(level) {
    device_.online = false;
    // These must be set before the scene loads, since they choose the level it starts.
    prefs_.setInt("mode", mode);
    prefs_.setInt("CurrentLevel", level);
    prefs_.setInt("hits", 4);
    engine_.setBuildList({GameScene::entry()});
    engine_.loadSceneNow("GameScene");
    auto* gm = engine_.findComponent<GameplayManager>(true);
    if (!gm) return;
    // At 60 frames a second the 20 second limit allows about 1200 frames.
    for (int i = 0; i < static_cast<int>(kFlyInLimit / kFrame); ++i) {
        if (gm->phase() == LevelPhase::Running) break;
        frames(1);
    }
    if (gm->phase() != LevelPhase::Running || !gm->currentVehicle.get()) return;
    // A race starts when the lights go green.
    for (int i = 0; gm->AiMode && i < static_cast<int>(kRaceLightsLimit / kFrame) &&
                    gm->player.get() && gm->player.get()->kinematic();
         ++i)
        frames(1);
    // Set only on this path; after an early return it stays null, which drive() reports as a
    // failure.
    gm_ = gm;
}

// Defined here because the header only forward-declares LevelAutopilot, and unique_ptr needs the
// full type to delete it.
LevelRun::~LevelRun() = default;

void LevelRun::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.step(kFrame);
}

LevelMeasures LevelRun::drive() {
    LevelMeasures m;
    m.mode = mode_;
    m.level = level_;
    if (!gm_) {
        m.failure = "the level did not start";
        return m;
    }
    if (const auto* data = gm_->levelData(mode_, level_); data && data->scriptableLevel)
        m.records = static_cast<int>(data->scriptableLevel->models.size());
    pilot_ = std::make_unique<LevelAutopilot>(engine_, *gm_);
    m.pathLength = pilot_->routeLength();
    // An 84 m route gets 30 + 84 / 1.2 = 100 s.
    m.budget = budgetFor(m.pathLength);
    m.clearance = 1e9f;
    const double start = engine_.clock().time();
    int hitsLeft = gm_->crash;
    std::string firstHit;
    double opponentAt = 0;
    while (!gm_->MissionCompleted && engine_.clock().time() - start < m.budget) {
        pilot_->steer();
        frames(1);
        // Zero means the opponent has not arrived yet, so only the first frame without first place
        // is recorded.
        if (gm_->AiMode && !gm_->position1st && opponentAt == 0)
            opponentAt = engine_.clock().time();
        m.clearance = std::min(m.clearance, pilot_->clearance());
        // Checkpoints give hits back; a hit takes one, a graze included.
        if (gm_->crash < hitsLeft) {
            m.hits += hitsLeft - gm_->crash;
            if (firstHit.empty()) {
                const auto* hit =
                    gm_->collidingObjects.empty() ? nullptr : gm_->collidingObjects.back().get();
                firstHit = (hit ? hit->name() : std::string("?")) + " with " + pilot_->describe();
            }
        }
        // Read again every frame, so that hits given back raise the baseline and the next loss is
        // still noticed.
        hitsLeft = gm_->crash;
    }
    pilot_->release();
    m.seconds = engine_.clock().time() - start;
    m.finished = gm_->MissionCompleted && gm_->phase() != LevelPhase::Failed;
    if (!m.finished)
        m.failure = "not finished within " + std::to_string(static_cast<int>(m.budget)) +
                    " s: " + pilot_->describe();
    else if (!firstHit.empty())
        m.failure = "hit " + firstHit;
    if (gm_->AiMode) judgeRace(m, start, opponentAt);
    return m;
}

void LevelRun::judgeRace(LevelMeasures& m, double start, double opponentAt) {
    // Losing to the opponent is the one failure that the verdict below may replace.
    const bool lost = gm_->phase() == LevelPhase::Failed && opponentAt > 0;
    // The opponent drives on to the line.
    while (opponentAt == 0 && engine_.clock().time() - start < kOpponentLimit) {
        frames(1);
        if (!gm_->position1st) opponentAt = engine_.clock().time();
    }
    m.opponent = opponentAt > 0 ? opponentAt - start : 0;
    if (!m.failure.empty() && !lost) return;
    char text[120];
    // After a 40 s drive the opponent must take between 44 and 56 s.
    if (m.opponent == 0)
        std::snprintf(text, sizeof text, "the opponent never reached the finish line");
    else if (lost || m.opponent < kOpponentFastest * m.seconds)
        std::snprintf(text, sizeof text, "the opponent is too fast (%.2f times the drive)",
                      m.opponent / m.seconds);
    else if (m.opponent > kOpponentSlowest * m.seconds)
        std::snprintf(text, sizeof text, "the opponent is too slow (%.2f times the drive)",
                      m.opponent / m.seconds);
    else
        return;
    m.failure = text;
}

}  // namespace parkline
