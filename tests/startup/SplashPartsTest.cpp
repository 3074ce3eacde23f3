/*
 * Checks two small parts of the splash scene: a step that hands over to the next object by
 * switching active flags, and a label group filled with the graphics device's name and API at
 * start.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "startup/deviceInfo.h"
#include "startup/splashSceneHandling.h"
#include "tests/platform/TestEngine.h"

namespace {

using platform::GameObject;

TEST(splashSceneHandling, NextStepShowsTheNextObjectAndHidesItsOwn) {
    testing_support::TestEngine t;
    GameObject& first = t.engine.createObject("step0");
    GameObject& second = t.engine.createObject("step1");
    // Starts hidden, so that its turning active can only come from the step.
    second.setActive(false);
    auto& h = first.addComponent<parkline::splashSceneHandling>();
    h.obj = second.ref();
    t.frames(3);  // starting does nothing
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    // Called through the handler looked up by name, while the next test calls the method directly.
    h.handler("nextStep")->call(0);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
}

// `obj` stays unset here, and the step must cope with having nothing to show.
TEST(splashSceneHandling, WithoutANextObjectItOnlyHidesItsOwn) {
    testing_support::TestEngine t;
    GameObject& last = t.engine.createObject("step2");
    auto& h = last.addComponent<parkline::splashSceneHandling>();
    t.frames(1);
    h.nextStep();
    EXPECT_FALSE(last.activeSelf());
}

TEST(deviceInfo, ShowsTheGraphicsDeviceAndApiOnceAtStart) {
    testing_support::TestEngine t;
    t.device.graphicsDeviceName = "Adreno (TM) 610";
    t.device.graphicsApiName = "OpenGL ES 3.2";
    GameObject& o = t.engine.createObject("deviceInfo");
    auto& info = o.addComponent<parkline::deviceInfo>();
    // The order of the list matters: entry 0 receives the device name and entry 1 the API name.
    for (const char* name : {"Texts0", "Texts1"})
        info.Texts.push_back(
            t.engine.createObject(name, &o).addComponent<platform::Text>().ref<platform::Text>());
    t.frames(1);
    EXPECT_EQ(info.Texts[0].get()->text, "Adreno (TM) 610");
    EXPECT_EQ(info.Texts[1].get()->text, "OpenGL ES 3.2");
    // A later change of the device must not reach the label, which shows that the texts are not
    // refreshed each frame.
    t.device.graphicsDeviceName = "changed";
    t.frames(1);
    EXPECT_EQ(info.Texts[0].get()->text, "Adreno (TM) 610");
}

}  // namespace
