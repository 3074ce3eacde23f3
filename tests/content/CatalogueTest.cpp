// The template catalogue and vehicle templates: numbers, tags, parts and the
// survey geometry the level checks rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/GameCatalogue.h"
#include "content/LevelSurvey.h"
#include "content/PropTemplates.h"
#include "content/VehicleTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshView.h"
#include "platform/vehicle/VehicleCameraConfig.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/platform/TestEngine.h"
#include "world/IconData.h"
#include "world/MovingPlatform.h"
#include "world/ParkingArea.h"
#include "world/TemplateRoles.h"
#include "world/gameProps.h"
#include "world/modelData.h"
#include "world/playerfollower.h"

namespace {

using parkline::GameCatalogue;
using parkline::LevelSurvey;
using parkline::TemplateRoles;
using platform::GameObject;

TEST(Catalogue, HasEveryRoleAndSceneryNumberAndIsBuiltOnce) {
    const auto& c = GameCatalogue::get();
    // Comparing addresses shows that both calls return the same catalogue and not an equal second
    // one.
    EXPECT_EQ(&c, &GameCatalogue::get());
    // These four numbers are listed by hand; the loops add the role numbers and both ends of each
    // renumbering, so an old number must still lead to a template.
    std::vector<int32_t> numbers = {30, 31, 32, 33};
    for (const auto& e : TemplateRoles::entries())
        numbers.push_back(e.number);
    for (const auto& r : TemplateRoles::renumbers()) {
        numbers.push_back(r.from);
        numbers.push_back(r.to);
    }
    for (int32_t n : numbers) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(c.LoadModels(n));
        // A new engine for each number keeps one template's objects out of the next check.
        testing_support::TestEngine t;
        GameObject& o = t.engine.instantiate(*c.LoadModels(n));
        const auto* md = o.getComponent<parkline::modelData>();
        ASSERT_TRUE(md);
        EXPECT_EQ(md->modelNumber, n);
        EXPECT_EQ(md->modelName, c.entry(n)->modelName);
    }
    // Unknown numbers give null and not some default template, so callers have to check the result
    // before they instantiate it.
    EXPECT_EQ(c.LoadModels(0), nullptr);
    EXPECT_EQ(c.LoadModels(999), nullptr);
}

TEST(Catalogue, FirstMatchWins) {
    parkline::TemplateCatalogue c;
    // The null build function is enough here because the template is only looked up and never
    // instantiated. Both entries stay in the list; the lookup simply stops at the first.
    c.add(5, "first", nullptr);
    c.add(5, "second", nullptr);
    EXPECT_EQ(c.LoadModels(5)->name, "first");
    EXPECT_EQ(c.entries().size(), 2u);
}

// The engine is declared before the pointer because members are initialised in that order and the
// object is created in the engine. The engine also owns the object, so o is valid only as long as
// the Placed lives. The one frame lets the components start before a test reads them.
struct Placed {
    testing_support::TestEngine t;
    GameObject* o;
    explicit Placed(int n) : o(&t.engine.instantiate(*GameCatalogue::get().LoadModels(n))) {
        t.frames(1);
    }
};

TEST(Catalogue, BaysCarryInnerAreaLinesAndGuideRows) {
    for (int n : {TemplateRoles::kParkingBay, TemplateRoles::kTruckParkingBay}) {
        Placed p(n);
        auto* bay = p.o->getComponent<parkline::ParkingArea>();
        ASSERT_TRUE(bay);
        ASSERT_TRUE(bay->innerArea());
        EXPECT_EQ(bay->innerArea()->parent(), p.o);
        EXPECT_EQ(bay->OuterLines.size(), 4u);
        // The search covers the whole engine, and the count is exact because the bay is the only
        // thing placed in it.
        EXPECT_EQ(p.t.engine.findAllWithTag("wrongpark").size(), 4u);
        EXPECT_FALSE(bay->parkingLinesBrown.empty());
        EXPECT_EQ(bay->parkingLinesBrown.size(), bay->parkingLinesGreen.size());
        bay->set();
        // After set() the brown guide row is the visible one, the look of a bay that nobody has
        // parked in yet.
        EXPECT_TRUE(bay->parkingLinesBrown[0]->activeSelf());
    }
}

TEST(Catalogue, CoinAndRoleParts) {
    Placed coin(TemplateRoles::kCheckpointCoin);
    EXPECT_TRUE(coin.o->hasTag("coins"));
    // Child 0 is the visible coin and child 1 its particles, so swapping them in the template
    // fails here. The particles have to start switched off.
    EXPECT_TRUE(coin.o->child(0)->hasTag("coinRenderer"));
    EXPECT_TRUE(coin.o->child(1)->hasTag("coinParticles"));
    EXPECT_FALSE(coin.o->child(1)->activeSelf());

    Placed anchor(TemplateRoles::kCameraAnchor);
    EXPECT_TRUE(anchor.o->getComponent<parkline::playerfollower>());

    for (int32_t n : {TemplateRoles::kMovingPlatform, TemplateRoles::kRoundMovingPlatform}) {
        Placed platformProp(n);
        auto* mp = platformProp.o->getComponent<parkline::MovingPlatform>();
        ASSERT_TRUE(mp);
        EXPECT_TRUE(mp->platform);
        EXPECT_TRUE(mp->rouundPlatform);
        EXPECT_TRUE(mp->barrierAnim);
        // Both props must carry exactly one tagged object. The search uses this prop's own engine,
        // so the coin and the anchor placed above cannot add to it.
        EXPECT_EQ(platformProp.t.engine.findAllWithTag("movingPlatform").size(), 1u);
    }
}

TEST(Catalogue, SceneryIsSolidAndHittableExceptKerbs) {
    // Of the scenery numbers 30 to 33 only 32 is left out: it is the kerb, checked separately
    // below.
    for (int n : {18, 19, 26, 23, 24, 25, 27, 74, 30, 31, 33}) {
        SCOPED_TRACE(n);
        Placed p(n);
        auto* icon = p.o->getComponent<parkline::IconData>();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->TargetPosition.get(), p.o->child(0));
        // The survey must see one box for each prop. None would let a level check pass straight
        // through it.
        EXPECT_EQ(LevelSurvey::solids({p.o}).size(), 1u);
        EXPECT_FALSE(p.o->hasTag("ignore"));
    }
    Placed kerb(32);
    EXPECT_TRUE(kerb.o->hasTag("ignore"));
    EXPECT_FALSE(kerb.o->getComponent<parkline::IconData>());
}

TEST(Catalogue, OlderPropCatalogueListsTheScenery) {
    // The older list is shared static data, so it has to be filled from the catalogue before it is
    // read.
    parkline::PropTemplates::registerGameProps(GameCatalogue::get());
    const auto& objects = parkline::gameProps::objects();
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects.front().propType, 18);
    EXPECT_EQ(objects.front().propName, "Barrier");
}

TEST(Vehicles, ElevenCarsAndATruckWithTheirAnchors) {
    int fitted = 0;
    auto cars = parkline::VehicleTemplates::vehicles([&](GameObject&) { ++fitted; });
    // The callback receives each car so that its caller can add parts. The counter is declared
    // before the templates that may call it, and it is read only after each car has been
    // instantiated once.
    ASSERT_EQ(cars.size(), 11u);
    for (const auto& tmpl : cars) {
        testing_support::TestEngine t;
        GameObject& car = t.engine.instantiate(tmpl);
        for (const char* a : {"camTarget", "ForwardCameraPosition", "BackCameraPosition",
                              "hoodCamTarget", "wheelFL", "wheelFR", "wheelRL", "wheelRR"})
            EXPECT_TRUE(car.findChild(a)) << tmpl.name << " " << a;
        EXPECT_TRUE(car.getComponent<platform::RigidBody>());
        EXPECT_TRUE(car.getComponent<platform::VehicleCameraConfig>());
        auto* controller = car.getComponent<platform::VehicleController>();
        ASSERT_TRUE(controller);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(controller->wheel(i)) << tmpl.name << " " << i;
        const auto* chassis = car.getComponent<platform::BoxCollider>();
        ASSERT_TRUE(chassis);
        // All the cars share one chassis size, so a bay or gap that fits one of them fits the
        // others too.
        EXPECT_EQ(chassis->size(), parkline::VehicleTemplates::carSize);
    }
    EXPECT_EQ(fitted, 11);
    testing_support::TestEngine t;
    GameObject& truck = t.engine.instantiate(parkline::VehicleTemplates::SecondmodeTruck());
    EXPECT_TRUE(truck.findChild("camTarget"));
    // The truck has no bonnet view, so code that looks for this anchor must cope with null.
    EXPECT_FALSE(truck.findChild("hoodCamTarget"));
}

namespace {
// Returns the highest world-space point of the object's mesh and of everything below it. Each
// vertex is transformed by itself, so turned or scaled parts are measured exactly. An object with
// no mesh gives -1e9, which loses every comparison in its parent.
float lookTop(const GameObject& o) {
    float top = -1e9f;
    if (const auto* view = o.getComponent<platform::MeshView>(); view && view->mesh) {
        const glm::mat4 m = o.worldPose().matrix();
        for (const auto& v : view->mesh->vertices)
            top = std::max(top, (m * glm::vec4(v.position, 1)).y);
    }
    for (const auto& c : o.children())
        top = std::max(top, lookTop(*c));
    return top;
}
}  // namespace

// Levels are fitted to the truck's chassis (the garage's ceiling clears it by
// a hand's width), so its look may not stand above it.
TEST(Vehicles, TruckLookStaysUnderItsChassisTop) {
    testing_support::TestEngine t;
    GameObject& truck = t.engine.instantiate(parkline::VehicleTemplates::SecondmodeTruck());
    const auto* chassis = truck.getComponent<platform::BoxCollider>();
    ASSERT_TRUE(chassis);
    // This height is in the truck's own space while lookTop works in world space. They can be
    // compared because the truck is instantiated at the origin and never moved.
    const float chassisTop = chassis->center().y + chassis->size().y * 0.5f;
    // The extra centimetre absorbs rounding and parts that lie flush with the top.
    EXPECT_LE(lookTop(truck), chassisTop + 0.01f);
}

TEST(LevelSurvey, BoxesOverlapAndClearanceAsGeometrySays) {
    auto box = [](glm::vec3 c, glm::vec3 size, float yaw) {
        LevelSurvey::Box b;
        b.center = c;
        b.axes = glm::mat3_cast(platform::eulerDegrees(0, yaw, 0));
        b.half = size * 0.5f;
        return b;
    };
    struct Case {
        LevelSurvey::Box a, b;
        bool overlap;
    };
    // The unturned pair has half widths of 1 + 1 = 2, so 1.9 apart overlaps and 2.1 does not.
    // Turned, the limit is 1 + 1.41 = 2.41, between 2.3 and 2.5. In the last case the boxes share
    // the same ground area, but half heights of 0.5 + 0.5 stay below the 1.2 between them.
    const Case cases[] = {
        {box({0, 0, 0}, {2, 1, 4}, 0), box({1.9f, 0, 0}, {2, 1, 1}, 0), true},
        {box({0, 0, 0}, {2, 1, 4}, 0), box({2.1f, 0, 0}, {2, 1, 1}, 0), false},
        // A square turned 45 degrees reaches 1.41 from its centre.
        {box({0, 0, 0}, {2, 1, 2}, 0), box({2.3f, 0, 0}, {2, 1, 2}, 45), true},
        {box({0, 0, 0}, {2, 1, 2}, 0), box({2.5f, 0, 0}, {2, 1, 2}, 45), false},
        {box({0, 0, 0}, {2, 1, 2}, 0), box({0, 1.2f, 0}, {2, 1, 2}, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelSurvey::overlap(c.a, c.b), c.overlap);
    // Both boxes are turned alike, so the inner one has (3 - 2) / 2 = 0.5 to spare at each side
    // and (6 - 4) / 2 = 1 at each end. Clearance is the smaller of the two.
    EXPECT_NEAR(
        LevelSurvey::clearance(box({0, 0, 0}, {3, 1, 6}, 90), box({0, 0, 0}, {2, 1, 4}, 90)), 0.5f,
        1e-5f);
    // Turned across, the inner box is 4 long in a width of 3 and sticks out by 0.5 on each side,
    // which gives a negative clearance.
    EXPECT_LT(LevelSurvey::clearance(box({0, 0, 0}, {3, 1, 6}, 0), box({0, 0, 0}, {2, 1, 4}, 90)),
              0);
}

}  // namespace
