// What the autopilot reads off the level's machinery: a road crossing is
// clear only while no traffic car is in it or due within the time the car
// needs to cross; once started over, the car goes on; and it holds still
// while a platform carries it.
#include <gtest/gtest.h>

#include "content/MechanismWatch.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "world/MovingPlatform.h"
#include "world/TrafficController.h"

namespace {

using parkline::MechanismWatch;
using platform::GameObject;

struct Level {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};
    GameObject& car = engine.createObject("car");
    // The route runs up +z; a road crosses it at z = 20.
    std::vector<glm::vec2> route{{0, -10}, {0, 60}};
    std::vector<float> length{0, 70};

    GameObject& trafficCar(float at, float speed, bool loop) {
        GameObject& path = engine.createObject("trafficPath");
        path.addComponent<platform::SplinePath>().setPoints({{-60, 0, 20}, {0, 0, 20}, {60, 0, 20}},
                                                            loop);
        GameObject& o = engine.createObject("trafficCar");
        auto& f = o.addComponent<platform::SplineFollower>();
        f.path = path.getComponent<platform::SplinePath>()->ref<platform::SplinePath>();
        f.placeAt(at);
        o.addComponent<parkline::TrafficController>().carSpeed = speed;
        return o;
    }
};

TEST(MechanismWatch, ACrossingIsClearOnlyWithAGapLongEnoughToCross) {
    struct Case {
        const char* what;
        float at, speed;
        bool loop, clear;
    };
    // The road's middle is 60 m along the traffic path.
    const Case cases[] = {
        {"in the crossing", 60, 4, false, false},
        {"just short of it", 52, 4, false, false},
        {"far off and slow", 2, 2, false, true},
        {"far off but fast", 2, 9, false, false},
        {"gone past on an open road", 75, 4, false, true},
        {"gone past on a loop, round again soon", 75, 9, true, false},
    };
    for (const Case& c : cases) {
        Level level;
        level.trafficCar(c.at, c.speed, c.loop);
        MechanismWatch watch(level.engine, level.car, level.route, level.length, 1.9f, 4.3f);
        ASSERT_EQ(watch.crossings(), 1u) << c.what;
        const MechanismWatch::Ahead ahead = watch.ahead(0.0f);
        EXPECT_EQ(ahead.clear, c.clear) << c.what;
        // The front stops short of the traffic car's side of the road, 30 m
        // along the route.
        EXPECT_GT(ahead.room, 25.0f) << c.what;
        EXPECT_LT(ahead.room, 30.0f - MechanismWatch::kTrafficHalfWidth - 1.0f) << c.what;
    }
}

TEST(MechanismWatch, OnceStartedOverItGoesOnAndPassedCrossingsAreForgotten) {
    Level level;
    GameObject& traffic = level.trafficCar(2, 2, false);
    MechanismWatch watch(level.engine, level.car, level.route, level.length, 1.9f, 4.3f);
    const float stop = watch.ahead(0.0f).room;
    // At the stop line with a gap: committed, even when a car turns up then.
    EXPECT_EQ(watch.ahead(stop - 0.5f).room, MechanismWatch::kNone);
    traffic.getComponent<platform::SplineFollower>()->placeAt(58);
    EXPECT_EQ(watch.ahead(stop + 2.0f).room, MechanismWatch::kNone);
    EXPECT_EQ(watch.ahead(50.0f).room, MechanismWatch::kNone);
}

// A platform whose deck waits at z = 10 (20 m along the route) and travels to z = 30.
struct Ferry : Level {
    GameObject& root = engine.createObject("Moving Platform");
    GameObject& deck = engine.createObject("platform", &root);
    GameObject& start = engine.createObject("startPosition");
    GameObject& end = engine.createObject("EndPosition");
    parkline::MovingPlatform& mp = root.addComponent<parkline::MovingPlatform>();
    Ferry() {
        start.setPosition({0, 0, 10});
        deck.setPosition({0, 0, 10});
        end.setPosition({0, 0, 30});
        mp.platform = deck.ref();
        mp.rouundPlatform = deck.ref();
        mp.startPosition = start.ref();
        mp.EndPosition = end.ref();
    }
};

TEST(MechanismWatch, TheCarWaitsForAPlatformAwayFromItsStation) {
    Ferry level;
    MechanismWatch watch(level.engine, level.car, level.route, level.length, 1.9f, 4.3f);
    EXPECT_EQ(watch.ahead(5.0f).room, MechanismWatch::kNone) << "there to board";
    level.deck.setPosition({0, 0, 22});
    const MechanismWatch::Ahead away = watch.ahead(5.0f);
    EXPECT_FALSE(away.clear);
    EXPECT_NEAR(away.room, 20.0f - MechanismWatch::kStopShort - 5.0f, 0.01f);
    EXPECT_EQ(watch.ahead(21.0f).room, MechanismWatch::kNone) << "on it already";
    level.deck.setPosition({0, 0, 10.3f});
    EXPECT_EQ(watch.ahead(5.0f).room, MechanismWatch::kNone) << "back again";
}

TEST(MechanismWatch, TheCarHoldsStillOnlyWhileAPlatformCarriesIt) {
    Ferry level;
    GameObject &deck = level.deck, &end = level.end;
    auto& mp = level.mp;
    MechanismWatch watch(level.engine, level.car, level.route, level.length, 1.9f, 4.3f);
    EXPECT_FALSE(watch.carried()) << "not on the deck";
    level.car.setParent(&deck);
    EXPECT_FALSE(watch.carried()) << "on the deck, not yet taken";
    mp.moveNow = true;
    EXPECT_TRUE(watch.carried());
    deck.setPosition(end.position());
    EXPECT_FALSE(watch.carried()) << "arrived: drive off";
}

}  // namespace
