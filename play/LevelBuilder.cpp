/*
 * Gives placed props their part in a level and carries the scene from one level to the next. The
 * loader places the props and calls applyRole back for each role object in record order, so a
 * container such as a path or a platform has to come before the pieces that hang under it. A first
 * build goes through instantiateProps; a rebuild recycles the old props, sends the car to the new
 * start and then places the new ones. loadNextLevel runs the controller's startLevel between a
 * reset of counters and lists and a second pass over the car, the camera and the hit state.
 */
#include "play/LevelBuilder.h"

#include <string>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/GearButton.h"
#include "play/GameplayManager.h"
#include "play/HudControls.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "state/ModeIndex.h"
#include "world/MovingPlatform.h"
#include "world/TemplateRoles.h"

namespace parkline {

using platform::GameObject;

// Containers are remembered on the controller or the running level as they arrive, and later
// pieces look them up there, so a piece joins the latest container placed before it. Without a
// running level nothing is wired and the object stays where the loader put it.
void LevelBuilder::applyRole(GameObject& o, int32_t number) {
    GameplayManager& g = gm_;
    LevelScript* level = g.runningLevel.get();
    if (!level) return;
    auto parentTo = [&](GameObject* parent, Role under, const char* part = "") {
        if (parent)
            o.setParent(parent);
        else
            platform::Log::error("Level prop \"" + o.name() + "\" (" + std::to_string(number) +
                                 ") comes before the " + part +
                                 TemplateRoles::describe(under, "/") + "; left in place");
    };
    // Looked up before the switch, so while a platform is being placed this still means the
    // previous one; the cases that read it are the two ends and the deck pieces.
    MovingPlatform* deck = nullptr;
    if (GameObject* pp = g.platformParent.get()) deck = pp->getComponent<MovingPlatform>();
    switch (TemplateRoles::roleOf(number)) {
        case Role::Arrow:
            level->Arrows.push_back(o.ref());
            ++g.arrowsCounter;
            break;
        case Role::Coin:
            level->checkpointCoins.push_back(o.ref());
            break;
        case Role::Bay:
            level->parkingArea.push_back(o.ref());
            ++g.parkingAreacounter;
            o.setActive(true);
            break;
        case Role::CameraAnchor:
            level->camTarget = o.ref();
            break;
        case Role::Path:
            level->carWaypoint = o.ref();
            break;
        case Role::ArrowGroup:
            g.arrowsParent = o.ref();
            break;
        case Role::PathPoint:
            parentTo(level->carWaypoint.get(), Role::Path);
            break;
        case Role::ArrowPiece:
            parentTo(g.arrowsParent.get(), Role::ArrowGroup);
            break;
        case Role::Platform:
            g.platformParent = o.ref();
            // Cleared first, so that a platform without a barrier does not leave the previous
            // platform's barrier to collect the pieces that follow.
            g.barrierAnim.reset();
            if (auto* mp = o.getComponent<MovingPlatform>())
                if (auto* anim = mp->barrierAnim.get()) g.barrierAnim = anim->object().ref();
            break;
        case Role::PlatformStart:
        case Role::PlatformEnd:
            // The ends are stored as references and not re-parented. Without a MovingPlatform to
            // store them in, the null parent is passed just to log the misplaced marker.
            if (!deck) {
                parentTo(nullptr, Role::Platform);
                break;
            }
            (number == TemplateRoles::kPlatformStart ? deck->startPosition : deck->EndPosition) =
                o.ref();
            break;
        case Role::BarrierPiece:
            parentTo(g.barrierAnim.get(), Role::Platform, "barrier of its ");
            if (GameObject* b = g.barrierAnim.get())
                if (auto* anim = b->getComponent<platform::AnimController>())
                    anim->setEnabled(true);
            break;
        case Role::DeckPiece:
            parentTo(deck ? deck->platform.get() : nullptr, Role::Platform, "deck of its ");
            break;
        case Role::Scenery:
            break;
    }
}

// The label is set before the checks, so it shows the number even when the level has no data and
// nothing is placed; lastBuild then keeps the counts of the build before.
void LevelBuilder::instantiateProps(int mode, int level) {
    GameplayManager& g = gm_;
    g.setText(g.LevelNo, std::to_string(level));
    const LevelData* data = g.levelData(mode, level);
    if (!data || !data->scriptableLevel || !g.catalogue) return;
    g.lastBuild = g.loader.placeFresh(g.engine(), *g.catalogue, *data->scriptableLevel,
                                      [this](GameObject& o, int32_t n) { applyRole(o, n); });
}

// Needs level_, its scriptableLevel and the catalogue to be set. recycle runs before the car is
// moved, because it takes the car off any parent that is about to be destroyed.
void LevelBuilder::instantiateNextLevelProps() {
    GameplayManager& g = gm_;
    // applyRole counts the bays up again during placing; its other counter, arrowsCounter, is
    // zeroed in resetForNextLevel.
    g.parkingAreacounter = 0;
    const size_t destroyed = g.loader.recycle(g.engine(), g.currentVehicle.get());
    g.setText(g.LevelNo, std::to_string(g.currentLevel));
    platform::Log::info("Mode = " + std::to_string(g.Mode));
    if (g.Mode == state::ModeIndex::kVip) {
        if (auto* p = g.player.get()) p->placeAt(g.spawnPose());
    } else {
        g.startRoutine(SetCamberAtStart());
    }
    g.lastBuild = g.loader.placeInPlace(g.engine(), *g.catalogue, *g.level_->scriptableLevel,
                                        [this](GameObject& o, int32_t n) { applyRole(o, n); });
    // placeInPlace returns new counts with destroyed at 0, so the number from recycle is filled in
    // after the assignment.
    g.lastBuild.destroyed = destroyed;
}

// Takes about 1.5 seconds: the car is held kinematic on the new start with camber 0, released
// after 0.5 s, and gets its stored camber back 1.0 s later, once it is under physics again.
platform::Routine LevelBuilder::SetCamberAtStart() {
    PlayerScript* p = gm_.player.get();
    if (!p) co_return;
    // Kept across the waits in place of p: the car may be gone when the routine resumes, so it is
    // looked up again after each wait.
    auto ref = gm_.player;
    p->setKinematic(true);
    p->placeAt(gm_.spawnPose());
    p->setCamberSettings(0);
    co_await platform::waitSeconds(kCamberFreezeSeconds);
    if (auto* q = ref.get()) q->setKinematic(false);
    co_await platform::waitSeconds(kCamberRestoreSeconds);
    if (auto* q = ref.get()) q->setCamberSettings(q->storedCamber());
}

// The reset comes first because applyRole appends to the level's lists and counts arrows up;
// cleared after placing, the new level would lose them.
void LevelBuilder::loadNextLevel() {
    resetForNextLevel();
    gm_.startLevel();
    afterNextLevelStart();
}

void LevelBuilder::resetForNextLevel() {
    GameplayManager& g = gm_;
    g.parkingcounter = 0;
    g.loadingNextLevel = true;
    g.show(g.completepanel, false);
    // The next level opens clean: no result panel, hint or spent skip left over.
    for (const GameplayManager::ObjectRef* o :
         {&g.MissionCompletePanel, &g.MissionFailPanel, &g.tut})
        g.show(*o, false);
    if (GameObject* b = g.SkipButton.get())
        if (auto* button = b->getComponent<platform::Button>()) button->interactable = true;
    // LevelHits::failOnHits leaves the car kinematic, so it is released here.
    g.setVehicleKinematic(false);
    // LevelHits::counting refuses hits while this is set; left true, the next level would ignore
    // collisions.
    g.MissionCompleted = false;
    if (auto* p = g.player.get()) p->counter = 0;
    for (auto& c : g.CompleteParticle)
        g.show(c, false);

    g.extra_coins = 0;
    g.position1st = true;
    g.arrowsCounter = 0;
    if (auto* level = g.runningLevel.get()) level->clearPlacedLists();
}

void LevelBuilder::afterNextLevelStart() {
    GameplayManager& g = gm_;
    if (auto* p = g.player.get()) p->TriggeringObjects.clear();
    // Forgets the objects already hit, so a pooled prop reused in the new level counts as a first
    // hit again.
    g.hits_.clearLevel();

    if (auto* b = g.gearBtn.get()) b->ChangeGear(0);
    if (auto* h = g.hud()) h->showGear(false);
    g.ChangeCamDirection(0);
    g.indicatorControllerOFF();

    g.started = true;
    // glm::quat takes w first, so this is the identity rotation: the anchor lines up with its
    // parent again.
    if (auto* p = g.player.get())
        if (GameObject* anchor = p->camTarget.get())
            anchor->setLocalRotation(glm::quat(1, 0, 0, 0));
    g.sensorRefreshColliders();
}

// Coin i goes onto path point i + 1: the first and last points have none.
// Each inner point is traced in the log; a path whose inner points and coins
// differ in number is named in a warning as well.
void LevelBuilder::DelayedWork() {
    LevelScript* level = gm_.runningLevel.get();
    GameObject* container = level ? level->carWaypoint.get() : nullptr;
    if (!container) return;
    const size_t points = container->childCount();
    // The guard keeps the unsigned subtraction from wrapping: 0 or 1 points give 0 inner points, 5
    // points give 3.
    const size_t inner = points >= 2 ? points - 2 : 0;
    const size_t coins = level->checkpointCoins.size();
    if (coins != inner)
        platform::Log::warning("Level " + std::to_string(gm_.currentLevel) + " of mode " +
                               std::to_string(gm_.Mode) + ": its path \"" + container->name() +
                               "\" has " + std::to_string(inner) + " inner points but " +
                               std::to_string(coins) + " checkpoint coins");
    // With 5 points and 2 coins, coins 0 and 1 go to points 1 and 2 and point 3 is just logged.
    // Surplus coins stay where they were placed.
    for (size_t i = 0; i < inner; ++i) {
        GameObject* point = container->child(i + 1);
        platform::Log::error(container->name() + "Has Child : " + point->name() +
                             "     Was looking for  " + std::to_string(inner));
        if (i < coins)
            if (GameObject* coin = level->checkpointCoins[i].get())
                coin->setPosition(point->position());
    }
}

}  // namespace parkline
