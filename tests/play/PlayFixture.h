// A tiny gameplay scene built in code: a handful of templates, a vehicle, the
// controller with the panels and texts its rules touch, and levels given as
// records. Tests step the clock by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/GameplayManager.h"
#include "play/LevelScript.h"
#include "play/PlayerScript.h"
#include "state/VehicleKeys.h"
#include "tests/platform/TestEngine.h"
#include "world/IconData.h"
#include "world/MovingPlatform.h"
#include "world/ParkingArea.h"
#include "world/TemplateRoles.h"
#include "world/playerfollower.h"

namespace play_test {

using parkline::GameplayManager;
using parkline::PlayerScript;
using parkline::ScriptableLevel;
using platform::GameObject;

// Template numbers of the tiny catalogue: the roles, and two sceneries.
using R = parkline::TemplateRoles;
// An unscoped enum, so the names convert to the int32_t that rec() and the catalogue take. Cone
// and Wall are the fixture's own numbers and must stay distinct from the role values above them.
enum Number : int32_t {
    Arrow = R::kGuidanceArrow,
    Coin = R::kCheckpointCoin,
    Bay = R::kParkingBay,
    Anchor = R::kCameraAnchor,
    Path = R::kPathContainer,
    Point = R::kPathPoint,
    ArrowGroup = R::kArrowGroup,
    ArrowPiece = R::kArrowPiece,
    Deck = R::kMovingPlatform,
    DeckStart = R::kPlatformStart,
    DeckEnd = R::kPlatformEnd,
    Cone = 10,
    Wall = 11,
};

// Makes a record with no turn and unit scale. glm's quaternion constructor takes w first, so (1,
// 0, 0, 0) is the identity; a rotation that is not a unit quaternion gets a level refused.
inline ScriptableLevel::Data rec(int32_t number, glm::vec3 position = {}) {
    ScriptableLevel::Data d;
    d.name = "r" + std::to_string(number);
    d.modelNumber = number;
    d.position = position;
    d.rotation = glm::quat(1, 0, 0, 0);
    d.scale = glm::vec3(1);
    return d;
}

inline ScriptableLevel level(std::vector<ScriptableLevel::Data> records) {
    return ScriptableLevel{std::move(records)};
}

// A parking level: spawn at the origin, the camera anchor on the car, `bays`
// bays along +z, `cones` cones to the side.
inline ScriptableLevel parkingLevel(int bays, int cones = 0) {
    // The anchor starts about 22 units from the car: a 1.5 s fly-in.
    std::vector<ScriptableLevel::Data> r{rec(Anchor, {0, 10, -20})};
    // Bays stand 10 apart: three of them lie at z = 10, 20 and 30, in the order in which they have
    // to be visited.
    for (int i = 0; i < bays; ++i)
        r.push_back(rec(Bay, {0, 0, 10.0f + 10.0f * i}));
    // Cones stand in a row at x = 5, 2 apart; five of them reach z = 8.
    for (int i = 0; i < cones; ++i)
        r.push_back(rec(Cone, {5, 0, 2.0f * i}));
    return level(std::move(r));
}

// Owns the engine, the catalogue and the stored values of one test, so two scenes in the same test
// do not share progress. Constructing it registers the scenes; startScene() builds the gameplay
// one and starts the level. Helpers that go through `gm` or `running` need that to have happened.
struct PlayScene {
    testing_support::TestEngine t;
    parkline::TemplateCatalogue catalogue;
    GameplayManager* gm = nullptr;
    parkline::LevelScript* running = nullptr;
    // Runs at the end of the scene build: extra components and objects.
    std::function<void(GameplayManager&)> dress;

    // modes[m][k] is level k + 1 of mode m.
    explicit PlayScene(std::vector<std::vector<ScriptableLevel>> modes, int mode = 0,
                       int levelNumber = 1) {
        t.prefs.setInt("mode", mode);
        t.prefs.setInt("CurrentLevel", levelNumber);
        // A default for the hits setting. Tests that want another number overwrite it after
        // construction and before startScene().
        if (!t.prefs.hasKey("hits")) t.prefs.setInt("hits", 4);
        addTemplates();
        // The builder keeps its own copy of `modes`, as it runs again on every reload, for
        // instance after Restart(). It also captures `this`, so the scene object must not be
        // moved. The menu is one bare object, enough to see that it was reached.
        t.engine.setBuildList(
            {{"GameScene", [this, modes](platform::Engine&) { build(modes); }},
             {"MainMenu", [](platform::Engine& e) { e.createObject("MainMenu"); }}});
    }

    // Loads the scene and runs its first frame (the level start).
    void startScene() {
        t.engine.loadSceneNow("GameScene");
        t.frames(1);
    }

    void seconds(double s) { t.engine.run(s); }

    // Player and car are looked up through the manager at each call, so they follow a reload.
    PlayerScript& player() { return *gm->player.get(); }
    GameObject& car() { return *gm->currentVehicle.get(); }
    GameObject* find(const std::string& name) { return t.engine.find(name); }
    // find() passes over inactive objects, so a panel that exists but is switched off counts as
    // not shown, the same as a misspelt name.
    bool shown(const std::string& name) { return find(name) != nullptr; }
    // Matches a part of a line, so callers can leave out whatever the logger puts around the
    // message.
    bool logged(const platform::LogCapture& log, std::string_view part) {
        for (auto& l : log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Returns 0 for a sound that has not played and also for a missing object or one without an
    // audio source, so an expected 0 does not prove that the name is right.
    uint32_t plays(const std::string& name) {
        GameObject* o = t.engine.findAny(name);
        auto* a = o ? o->getComponent<platform::AudioSource>() : nullptr;
        return a ? a->playCount() : 0;
    }
    std::string text(const std::string& name) {
        GameObject* o = t.engine.findAny(name);
        auto* x = o ? o->getComponent<platform::Text>() : nullptr;
        return x ? x->text : std::string("<none>");
    }

    // A plain solid obstacle the car can hit.
    GameObject& obstacle(const std::string& name, bool withIcon = false) {
        // Has no collider, since hit() below calls the player's handler directly and physics is
        // not involved.
        GameObject& o = t.engine.createObject(name);
        if (withIcon) {
            t.engine.createObject("iconAnchor", &o);
            o.addComponent<parkline::IconData>();
        }
        return o;
    }
    // One call is one collision start. The tag comes from the parameter, not from the object, so
    // it can differ from what the object carries.
    void hit(GameObject& o, std::string_view tag = "Untagged") {
        platform::Contact c;
        c.otherObject = &o;
        c.otherTag = tag;
        player().onCollisionStart(c);
    }
    // One physics step's stay inside a bay's inner area (none once hidden).
    void stayInBay(size_t bay) {
        // The index is not checked; it must be below the number of bays in the running level.
        GameObject* b = running->parkingArea[bay].get();
        GameObject* inner = b->findChild("inner");
        // Mimics the physics, which reports no stay for a hidden trigger; a repeated call for a
        // bay already counted therefore does nothing.
        if (!inner->activeInTree()) return;
        platform::Contact c;
        c.otherObject = inner;
        c.otherTag = "finishline";
        player().onTriggerStay(c);
    }
    // Runs until the fly-in has ended (or `limit` seconds passed).
    void untilRunning(double limit = 10) {
        // Counts frames of 1/60 s instead of reading the clock, so the loop ends even when time
        // stands still. Reaching the limit, about 600 frames by default, is not reported; callers
        // check the phase themselves.
        for (double s = 0; s < limit && gm->phase() != parkline::LevelPhase::Running; s += 1.0 / 60)
            t.frames(1);
    }

private:
    void addTemplates() {
        auto plain = [](GameObject&) {};
        // The icon anchor is made before the IconData component, so it is already there when the
        // component is added.
        catalogue.add(Cone, "cone", [this](GameObject& r) {
            t.engine.createObject("iconAnchor", &r);
            r.addComponent<parkline::IconData>();
        });
        catalogue.add(Wall, "wall", plain);
        catalogue.add(Arrow, "arrow", plain);
        catalogue.add(ArrowGroup, "arrows", plain);
        catalogue.add(ArrowPiece, "arrowPiece", plain);
        catalogue.add(Path, "path", plain);
        catalogue.add(Point, "point", plain);
        catalogue.add(Coin, "coin", [this](GameObject& r) {
            t.engine.createObject("renderer", &r).setTag("coinRenderer");
            auto& p = t.engine.createObject("particles", &r);
            // The burst starts hidden beside the visible renderer; the tags tell the coin's two
            // parts apart.
            p.setTag("coinParticles");
            p.setActive(false);
        });
        catalogue.add(Bay, "bay", [this](GameObject& r) {
            r.addComponent<parkline::ParkingArea>();
            // The tags carry the meaning of the two areas: "finishline" is what stayInBay()
            // reports, and "wrongpark" marks the line. The name "inner" has to match the lookup
            // there.
            t.engine.createObject("inner", &r).setTag("finishline");
            t.engine.createObject("line", &r).setTag("wrongpark");
        });
        catalogue.add(Anchor, "camAnchor",
                      [](GameObject& r) { r.addComponent<parkline::playerfollower>(); });
        catalogue.add(Deck, "platform", [this](GameObject& r) {
            auto& mp = r.addComponent<parkline::MovingPlatform>();
            auto& deck = t.engine.createObject("deck", &r);
            // The turntable hangs under the deck and the zone under the turntable, so the zone
            // travels and turns with both.
            auto& turntable = t.engine.createObject("turntable", &deck);
            t.engine.createObject("zone", &turntable).setTag("movingPlatform");
            mp.platform = deck.ref();
            mp.rouundPlatform = turntable.ref();
        });
        catalogue.add(DeckStart, "deckStart", plain);
        catalogue.add(DeckEnd, "deckEnd", plain);
    }

    // The least a vehicle needs here: the player script and a camera target. HudScene replaces
    // these templates with fuller ones.
    platform::Template vehicle(std::string name) {
        return {std::move(name), [this](GameObject& r) {
                    auto& ps = r.addComponent<PlayerScript>();
                    ps.camTarget = t.engine.createObject("camTarget", &r).ref();
                }};
    }

    // Inactive unless asked otherwise, so HUD entries and panels start hidden and whatever is
    // shown later was switched on by the code under test.
    GameObject& ui(const std::string& name, GameObject* parent = nullptr, bool active = false) {
        GameObject& o = t.engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    platform::Ref<platform::Text> text(const std::string& name, GameObject* parent) {
        GameObject& o = t.engine.createObject(name, parent);
        return o.addComponent<platform::Text>().ref<platform::Text>();
    }

    // Runs on every load of the gameplay scene and points `gm` and `running` at the new objects.
    // Manager and level are created first because they refer to each other and the rest is hung on
    // them.
    void build(const std::vector<std::vector<ScriptableLevel>>& modes) {
        auto& e = t.engine;
        GameObject& root = e.createObject("GameplayManager");
        gm = &root.addComponent<GameplayManager>();
        GameObject& lvl = e.createObject("runningLevel");
        running = &lvl.addComponent<parkline::LevelScript>();
        running->gm = gm->ref<GameplayManager>();
        gm->runningLevel = running->ref<parkline::LevelScript>();
        gm->catalogue = &catalogue;

        GameObject& canvas = e.createObject("Canvas");
        // Eight entries, hud0 to hud7, in index order; the tests of the HUD rely on this number.
        for (int i = 0; i < 8; ++i)
            gm->objects.push_back(ui("hud" + std::to_string(i), &canvas).ref());
        gm->Blackscreen = ui("Blackscreen", &canvas).ref();
        gm->LoadingPanel = ui("LoadingPanel", &canvas).ref();
        gm->MissionCompletePanel = ui("MissionCompletePanel", &canvas).ref();
        // Two fields name the same object, so switching either one switches the panel.
        gm->completepanel = gm->MissionCompletePanel;
        gm->MissionFailPanel = ui("MissionFailPanel", &canvas).ref();
        // Active by itself under a hidden panel. It comes up with the panel, and its own flag
        // turns false only when something hides the button itself.
        gm->NextBTN = ui("NextBTN", gm->MissionCompletePanel.get(), true).ref();
        GameObject& skip = ui("SkipButton", gm->MissionFailPanel.get(), true);
        skip.addComponent<platform::Button>();
        gm->SkipButton = skip.ref();
        gm->Mode3Unlocked = ui("Mode3Unlocked", &canvas).ref();
        gm->tut = ui("tut", &canvas).ref();
        GameObject& banner = ui("Checkpoint", &canvas);
        gm->checkpointText = text("checkpointText", &banner);
        gm->HitsText = text("HitsText", &canvas);
        gm->Coins = text("Coins", &canvas);
        gm->totalcoins = text("totalcoins", &canvas);
        gm->LevelNo = text("LevelNo", &canvas);
        gm->crashAnim = ui("crashAnim", &canvas, true).ref();
        GameObject& audio = e.createObject("Sounds");
        // Names each sound object after its field, which is the name plays() looks it up by.
        auto sound = [&](const std::string& name) {
            return e.createObject(name, &audio)
                .addComponent<platform::AudioSource>()
                .ref<platform::AudioSource>();
        };
        gm->Crash = sound("Crash");
        gm->fail = sound("fail");
        gm->complete = sound("complete");
        gm->parked = sound("parked");
        gm->coinAudio = sound("coinAudio");
        gm->startingSound = sound("startingSound");
        gm->CrashIcon = {"CrashIcon", [](GameObject&) {}};
        // HudScene overwrites these eleven by index, so the count here and there must match.
        for (int i = 0; i < 11; ++i)
            gm->Vehicles.push_back(vehicle("Car" + std::to_string(i)));
        gm->SecondmodeTruck = vehicle("Truck");

        GameObject& spawns = e.createObject("Spawnpoints");
        for (size_t m = 0; m < modes.size(); ++m) {
            GameplayManager::modes entry;
            entry.modeName = "mode " + std::to_string(m);
            // A blank entry at index 0 lets levels be addressed by their number: modes[m][k] ends
            // up at Levels[k + 1].
            entry.Levels.push_back({});
            for (size_t k = 0; k < modes[m].size(); ++k) {
                parkline::LevelData d;
                d.name = "level " + std::to_string(k + 1);
                // Each level gets its own copy on every build, so a test can spoil one without
                // touching the others or the next load.
                d.scriptableLevel = std::make_shared<ScriptableLevel>(modes[m][k]);
                GameObject& s = e.createObject("spawn", &spawns);
                // Gives each level a start of its own, one unit further back: level 1 at z = 0,
                // level 2 at z = -1.
                s.setPosition({0, 0, -float(k)});
                d.spawnpoint = s.ref();
                entry.Levels.push_back(std::move(d));
            }
            gm->Gamemodes.push_back(std::move(entry));
        }
        // Last, so the hook finds a finished manager, canvas and level list and can replace parts
        // of them.
        if (dress) dress(*gm);
    }
};

}  // namespace play_test
