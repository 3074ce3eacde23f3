// The race start lights' countdown on game time: red lamps 0 to 2 at 0.8 s
// steps, all green at 3.2 s and the race start at 3.7 s.
#include <gtest/gtest.h>

#include "platform/anim/AnimController.h"
#include "platform/ui/Image.h"
#include "tests/platform/TestEngine.h"
#include "world/startinglightscontrol.h"

namespace {

struct Starts : platform::Component, parkline::RaceController {
    int starts = 0;
    void startRace() override { ++starts; }
    void checkposition(bool) override {}
    void setPosition1st(bool) override {}
    platform::SplineFollower* raceFollower() const override { return nullptr; }
};

struct Lights {
    testing_support::TestEngine t;
    Starts* gm = nullptr;
    parkline::startinglightscontrol* lights = nullptr;
    platform::AnimController* anim = nullptr;

    // Builds four lamps as children of the lights object and runs one frame before any countdown
    // begins. The sprite names start with different letters because lamps() tells them apart by
    // the first one.
    Lights() {
        gm = &t.engine.createObject("gm").addComponent<Starts>();
        auto& o = t.engine.createObject("RaceLights");
        anim = &o.addComponent<platform::AnimController>();
        lights = &o.addComponent<parkline::startinglightscontrol>();
        lights->red = "red";
        lights->green = "green";
        lights->gm = gm->ref<Starts>();
        for (int i = 0; i < 4; ++i)
            lights->lights.push_back(t.engine.createObject("lamp", &o)
                                         .addComponent<platform::Image>()
                                         .ref<platform::Image>());
        t.frames(1);
    }
    // One character for each lamp, in order: '-' without a sprite, else the sprite's first letter.
    // "rr--" means lamps 0 and 1 are red.
    std::string lamps() const {
        std::string out;
        for (auto& l : lights->lights)
            out += l.get()->sprite.empty() ? '-' : l.get()->sprite[0];
        return out;
    }
    // Frames of 1/100 s, so each step lands within one frame.
    void run(double s) { t.engine.run(s, 0.01); }
};

TEST(startinglightscontrol, CountsDownOnGameTimeToOneRaceStart) {
    Lights l;
    l.lights->startCounting();
    struct Step {
        double at;  // seconds since startCounting()
        const char* lamps;
        int starts;
    };
    // The times lie 0.01 s either side of a change. The fourth lamp is never red and goes straight
    // to green; the last row shows that no second start follows.
    const Step steps[] = {
        {0.79, "----", 0}, {0.81, "r---", 0}, {1.61, "rr--", 0}, {2.41, "rrr-", 0},
        {3.21, "gggg", 0}, {3.69, "gggg", 0}, {3.71, "gggg", 1}, {6.0, "gggg", 1},
    };
    double now = 0;
    for (const Step& s : steps) {
        // run takes a duration, so only the gap since the previous row is passed on.
        l.run(s.at - now);
        now = s.at;
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        EXPECT_EQ(l.lamps(), s.lamps);
        EXPECT_EQ(l.gm->starts, s.starts);
    }
    EXPECT_TRUE(l.anim->getBool("start"));
}

TEST(startinglightscontrol, WaitsStandStillWhilePaused) {
    Lights l;
    l.lights->startCounting();
    l.t.engine.clock().setTimeScale(0);
    l.run(10);
    EXPECT_EQ(l.lamps(), "----");
    l.t.engine.clock().setTimeScale(1);
    // None of the 10 paused seconds count, so the full 3.7 s are still to run and 3.75 s just
    // covers them.
    l.run(3.75);
    EXPECT_EQ(l.gm->starts, 1);
}

TEST(startinglightscontrol, TwoCountdownsRunSideBySide) {
    Lights l;
    l.lights->startCounting();
    l.run(1.0);
    l.lights->startCounting();
    // The countdowns begin at 0 and 1.0 s and end at 3.7 and 4.7 s. At 3.75 s only the first has
    // started the race; at 4.75 s both have.
    l.run(2.75);
    EXPECT_EQ(l.gm->starts, 1);
    l.run(1.0);
    EXPECT_EQ(l.gm->starts, 2);
}

TEST(startinglightscontrol, DeactivateHidesTheLights) {
    Lights l;
    l.lights->deactivate();
    EXPECT_FALSE(l.lights->object().activeSelf());
}

}  // namespace
