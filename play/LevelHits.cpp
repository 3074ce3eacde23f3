/*
 * Counts collisions down in the controller's crash field and reacts to them. Crashed takes a hit
 * off per collision or per object, as the mode's rules say, then gives feedback and, where the
 * mode is fatal, fails the level once the counter is at 0 or below. Failing sets the phase that
 * makes counting refuse further hits.
 */
#include "play/LevelHits.h"

#include <algorithm>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "play/GameplayManager.h"
#include "play/PlayerScript.h"
#include "world/AnimController.h"
#include "world/IconData.h"

namespace parkline {

using platform::GameObject;

bool LevelHits::counting() const {
    // Nothing counts before the fly-in ends, and a finished level counts nothing more.
    const LevelPhase p = gm_.phase();
    return gm_.gamestarts && p != LevelPhase::Completed && p != LevelPhase::Failed &&
           !gm_.MissionCompleted;
}

void LevelHits::Crashed(GameObject& object) {
    if (!counting()) return;
    const ModeRules& r = gm_.rules();
    int& crash = gm_.crash;
    // From 2 the counter goes 1, 0, -1 and then stays. The step from 0 to -1 is not shown, so the
    // label does not turn negative.
    if (r.countsEveryCollision && crash >= 0) {
        const int before = crash--;
        if (before != 0) showHits();
    }
    auto& seen = gm_.collidingObjects;
    std::erase_if(seen, [](const GameplayManager::ObjectRef& o) { return o.empty(); });
    // Compared by address: in modes that count first hits, touching the same object again costs
    // nothing but still gets the feedback below.
    const bool firstHit =
        std::none_of(seen.begin(), seen.end(), [&](const auto& o) { return o.get() == &object; });
    if (firstHit) {
        if (!r.countsEveryCollision) {
            --crash;
            showHits();
        }
        markFirstHit(object);
    }
    // With hits left the method ends after the sound. At exactly 0 it falls through, so a fatal
    // mode fails on the hit that reaches 0, not on the one after.
    if (crash >= 0) {
        restartCrashAnim();
        if (crash > 0) {
            gm_.play(gm_.Crash);
            return;
        }
    }
    if (r.fatal) failOnHits();
}

void LevelHits::markFirstHit(GameObject& object) {
    setIndicators(true);
    gm_.invoke("indicatorControllerOFF", kIndicatorSeconds,
               [this] { gm_.indicatorControllerOFF(); });
    gm_.collidingObjects.push_back(object.ref());
    openingObstacleHit(object);
    auto* icon = object.getComponent<IconData>();
    if (!icon || gm_.crash < 0 || !gm_.CrashIcon.build) return;
    GameObject& anchor = icon->TargetPosition ? *icon->TargetPosition.get() : object;
    GameObject& i = gm_.engine().instantiate(gm_.CrashIcon, &anchor, platform::Pose{});
    gm_.IconCrash = i.ref();
    gm_.id = icon->ref<IconData>();
    gm_.crashedObjects.push_back(i.ref());
}

void LevelHits::openingObstacleHit(GameObject& object) {
    // The game's own AnimController, not platform::AnimController; an object without it is no
    // opening obstacle.
    auto* opening = object.getComponent<AnimController>();
    if (!opening) return;
    if (auto* a = opening->anim.get()) a->setBool("open", false);
    if (auto* box = object.getComponent<platform::BoxCollider>()) box->setEnabled(false);
    gm_.sensorCheckcollider(object);
}

void LevelHits::showHits() {
    showHitsCount();
    gm_.showNotice(std::to_string(gm_.crash) + " Hit(s) Remaining...!");
}

void LevelHits::showHitsCount() {
    gm_.setText(gm_.HitsText, std::to_string(gm_.crash));
}

void LevelHits::restartCrashAnim() {
    if (GameObject* a = gm_.crashAnim.get()) {
        a->setActive(false);
        a->setActive(true);
    }
}

void LevelHits::checkpointPassed() {
    // Both 0 and -1 become 1, so a checkpoint leaves a hit to use; 2 becomes 3.
    gm_.crash += gm_.crash < 0 ? 2 : 1;
    showHitsCount();
    if (gm_.crash >= 0) restartCrashAnim();
}

void LevelHits::failOnHits() {
    gm_.showNotice("Level Failed...!");
    // From here counting() is false, so contacts during the delays below cannot fail the level
    // twice.
    gm_.setPhase(LevelPhase::Failed);
    gm_.HideObjects();
    gm_.setVehicleKinematic(true);
    gm_.invoke("MissionFail", GameplayManager::kFailPanelDelay, [this] { gm_.MissionFail(); });
    gm_.setEngineSound(false);
    gm_.invoke("changeCam", kChangeCamDelay, [this] { gm_.changeCam(); });
    gm_.play(gm_.fail);
    gm_.setMusicVolume(GameplayManager::kPausedMusicVolume);
}

void LevelHits::setIndicators(bool on) {
    if (auto* p = gm_.player.get()) p->setIndicators(on);
}

// Icons hang under the objects they mark. Pooled scenery outlives the level, so its icons must be
// destroyed here or they would reappear with it.
void LevelHits::clearLevel() {
    gm_.collidingObjects.clear();
    for (auto& icon : gm_.crashedObjects)
        if (GameObject* i = icon.get()) gm_.engine().destroy(*i);
    gm_.crashedObjects.clear();
}

}  // namespace parkline
