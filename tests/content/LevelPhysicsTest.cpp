// Every committed level under the real physics world: a car-sized body at
// the spawn pose and in each bay touches no solid prop, and in each bay it
// stands in the inner area touching none of the bay's lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/GameCatalogue.h"
#include "content/LevelSurvey.h"
#include "content/VehicleTemplates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "tests/content/SourceData.h"
#include "tests/platform/TestEngine.h"
#include "world/LevelAssetLoader.h"
#include "world/ModeTable.h"
#include "world/TemplateRoles.h"

namespace {

namespace fs = std::filesystem;
using platform::GameObject;

using testing_support::dataDir;

// What the probe touches now (triggers by tag) and every solid it hit.
struct Probe : platform::Component {
    // A multiset keeps one entry per trigger, so touching two triggers with the same tag stores
    // that tag twice.
    std::multiset<std::string> inside;
    // Names are only ever added, so an empty list means no solid was touched since the probe was
    // made, not just since the last placement.
    std::vector<std::string> hits;
    void onTriggerEnter(const platform::Contact& c) override {
        inside.insert(std::string(c.otherTag));
    }
    void onTriggerExit(const platform::Contact& c) override {
        // Erasing through the iterator drops a single entry. Erasing by key would drop every entry
        // with that tag, and touching() would then turn false while another such trigger is still
        // overlapped.
        if (auto it = inside.find(std::string(c.otherTag)); it != inside.end()) inside.erase(it);
    }
    void onCollisionStart(const platform::Contact& c) override {
        hits.push_back(c.otherObject->name());
    }
    bool touching(const char* tag) const { return inside.count(tag) > 0; }
};

// A floating car-sized body (no gravity, no ground needed) that feels solids.
Probe& probe(testing_support::TestEngine& t, const glm::vec3& size) {
    GameObject& o = t.engine.createObject("probe");
    auto& box = o.addComponent<platform::BoxCollider>();
    // The pose origin is at ground level, so the box starts 0.3 above it: a height of 1.5 gives a
    // centre at 1.05 and a span from 0.3 to 1.8.
    box.setCenter({0, size.y * 0.5f + 0.3f, 0});
    box.setSize(size);
    auto& rb = o.addComponent<platform::RigidBody>();
    rb.setUseGravity(false);
    rb.setNeverSleep(true);
    return o.addComponent<Probe>();
}

// Puts the probe at rest at `pose` and lets the physics see it.
void place(testing_support::TestEngine& t, Probe& p, const platform::Pose& pose) {
    p.object().setWorldPose(pose);
    auto* rb = p.object().getComponent<platform::RigidBody>();
    // An earlier contact may have left the body moving, and without gravity or ground it would
    // drift off the pose during the frames below.
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
    // Enter and exit callbacks arrive while frames run, so the probe's records match the new pose
    // only after these six steps, 0.12 s in all.
    t.frames(6, 1.0 / 50.0);
}

TEST(LevelPhysics, BayCountsACarWhollyInsideAndNotOneOnItsLine) {
    testing_support::TestEngine t;
    GameObject& bay = t.engine.instantiate(
        *parkline::GameCatalogue::get().LoadModels(parkline::TemplateRoles::kParkingBay));
    bay.setPosition({5, 0, 5});
    bay.setRotation(platform::eulerDegrees(0, 30, 0));
    Probe& car = probe(t, parkline::VehicleTemplates::carSize);
    struct Case {
        float along;  // metres along the bay from its centre
        bool onLine;
    };
    // The order alternates between off and on a line, so the 0.5 case also proves that leaving the
    // line at -2 removed its tag.
    for (const Case c : {Case{0, false}, Case{-2.0f, true}, Case{0.5f, false}, Case{2.0f, true}}) {
        platform::Pose p = bay.worldPose();
        p.position += p.forward() * c.along;
        place(t, car, p);
        EXPECT_TRUE(car.touching("finishline")) << c.along;
        EXPECT_EQ(car.touching("wrongpark"), c.onLine) << c.along;
    }
    EXPECT_TRUE(car.hits.empty());
    // The probe does feel solid props.
    GameObject& barrier = t.engine.instantiate(*parkline::GameCatalogue::get().LoadModels(18));
    barrier.setPosition({-20, 0, 0});
    // This is the control for the empty check above, which a probe unable to feel solids would
    // pass as well.
    place(t, car, {{-20, 0, 1.5f}, {1, 0, 0, 0}, {1, 1, 1}});
    ASSERT_EQ(car.hits.size(), 1u);
    EXPECT_EQ(car.hits[0], "Barrier");
}

TEST(LevelPhysics, EveryLevelStartsClearAndEachBayTakesTheVehicle) {
    auto table = parkline::ModeTable::load(dataDir / "modes.json");
    ASSERT_TRUE(table) << table.error;
    const auto& catalogue = parkline::GameCatalogue::get();
    for (int m = 0; m < int(table.table->modes.size()); ++m) {
        const glm::vec3 size =
            m == 2 ? parkline::VehicleTemplates::truckSize : parkline::VehicleTemplates::carSize;
        for (int l = 1; l <= table.table->levelCount(m); ++l) {
            const auto* level = table.table->level(m, l);
            SCOPED_TRACE(level->asset + " in mode " + std::to_string(m));
            auto loaded = parkline::LevelAssetLoader::load(dataDir / level->asset, catalogue,
                                                           level->race.has_value());
            ASSERT_TRUE(loaded) << loaded.error;
            // A fresh engine for each level keeps props and hits of one level out of the next.
            testing_support::TestEngine t;
            const auto placed = parkline::LevelSurvey::place(t.engine, *loaded.level, catalogue);
            Probe& car = probe(t, size);
            place(t, car, level->spawnpoint);
            EXPECT_TRUE(car.hits.empty()) << "at the spawn pose the car hits " << car.hits.front();
            // Placed objects and model records share an index, so the record's number tells
            // whether the object is a bay.
            for (size_t i = 0; i < placed.size(); ++i) {
                if (!parkline::LevelAssetLoader::isBay(loaded.level->models[i].modelNumber))
                    continue;
                platform::Pose parked = placed[i]->worldPose();
                // Placing copies the whole pose, scale included, and a scaled bay would otherwise
                // resize the probe.
                parked.scale = glm::vec3(1);
                place(t, car, parked);
                // A hit at the spawn or in an earlier bay fails here too, and front() names the
                // first object touched in this level. The message is evaluated only on failure,
                // when the list has an entry.
                EXPECT_TRUE(car.hits.empty())
                    << "in bay record " << i << " it hits " << car.hits.front();
                EXPECT_TRUE(car.touching("finishline")) << "bay record " << i;
                // Both tag checks are needed, since a car entirely outside the bay would also
                // touch no line.
                EXPECT_FALSE(car.touching("wrongpark")) << "bay record " << i;
            }
        }
    }
}

}  // namespace
