/*
 * Checks how the engine passes notices to component hooks. Listeners write what they hear into a
 * journal that the test owns, and the test compares the whole journal, so the order of entries and
 * the absence of others count as much as their presence. Each test runs a frame after building its
 * objects and before the first notice it expects. Destroying a listener writes an entry too, which
 * is why the journal is declared ahead of the engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/TestEngine.h"

using namespace platform;
using testing_support::TestEngine;
using Notice = Engine::Notice;

namespace {

// Writes "<id>.<hook>" into a shared journal for every notice it hears.
struct Listener : Component {
    // Borrowed from the test; the listener still writes through it while it is being destroyed.
    std::vector<std::string>* journal;
    std::string id;
    std::function<void()> onHear;  // runs after each entry
    Listener(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    // The entry goes in before onHear runs, so anything the callback causes, such as another
    // listener's destruction, comes later in the journal.
    void hear(const char* what) {
        journal->push_back(id + "." + what);
        if (onHear) onHear();
    }
    void focusLost() override { hear("focusLost"); }
    void focusRegained() override { hear("focusRegained"); }
    void paused() override { hear("paused"); }
    void resumed() override { hear("resumed"); }
    void quitRequested() override { hear("quitRequested"); }
    void sceneUnloading() override { hear("sceneUnloading"); }
    // Bypasses hear so that onHear does not run during teardown, when locals it captured by
    // reference may already be gone.
    void onDestroy() override { journal->push_back(id + ".destroy"); }
};

// A component that overrides nothing: every notice must pass it by.
struct Bystander : Component {};

}  // namespace

TEST(Notice, EachNoticeCallsItsOwnHookOnLiveComponentsOnly) {
    const struct {
        Notice notice;
        const char* hook;
    } cases[] = {
        {Notice::FocusLost, "focusLost"},
        {Notice::FocusRegained, "focusRegained"},
        {Notice::Paused, "paused"},
        {Notice::Resumed, "resumed"},
        {Notice::QuitRequested, "quitRequested"},
        {Notice::SceneUnloading, "sceneUnloading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        std::vector<std::string> journal;  // outlives the engine's teardown
        TestEngine t;
        t.engine.createObject("a").addComponent<Listener>(&journal, "a");
        t.engine.createObject("quiet").addComponent<Bystander>();
        // Two ways of not being live: here only the component is disabled, while the next object
        // is deactivated as a whole.
        t.engine.createObject("off").addComponent<Listener>(&journal, "off").setEnabled(false);
        GameObject& hidden = t.engine.createObject("hidden");
        hidden.addComponent<Listener>(&journal, "hidden");
        hidden.setActive(false);
        t.engine.createObject("b").addComponent<Listener>(&journal, "b");
        t.frames(1);
        t.engine.notify(c.notice);
        EXPECT_EQ(journal, (std::vector<std::string>{std::string("a.") + c.hook,
                                                     std::string("b.") + c.hook}));
    }
}

TEST(Notice, HooksMayDestroyAndCreateDuringTheWalk) {
    std::vector<std::string> journal;  // outlives the engine's teardown
    TestEngine t;
    auto& first = t.engine.createObject("first").addComponent<Listener>(&journal, "first");
    GameObject& second = t.engine.createObject("second");
    second.addComponent<Listener>(&journal, "second");
    t.engine.createObject("third").addComponent<Listener>(&journal, "third");
    bool once = false;
    first.onHear = [&] {
        // Only the first notice does the work. Without this guard the second one would destroy the
        // same object again through a stale reference.
        if (std::exchange(once, true)) return;
        t.engine.destroyNow(second);
        t.engine.createObject("late").addComponent<Listener>(&journal, "late");
    };
    t.frames(1);
    t.engine.notify(Notice::Paused);
    // "second" dies before its turn and so logs no pause, and "late", created during the walk,
    // hears nothing until the next notice.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first.paused", "second.destroy", "third.paused"}));
    journal.clear();
    t.frames(1);
    t.engine.notify(Notice::Resumed);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first.resumed", "third.resumed", "late.resumed"}));
}

TEST(Notice, QuitIsToldOnceHoweverOftenItIsAsked) {
    std::vector<std::string> journal;  // outlives the engine's teardown
    TestEngine t;
    t.engine.createObject("a").addComponent<Listener>(&journal, "a");
    t.frames(1);
    EXPECT_FALSE(t.engine.quitRequested());
    t.engine.requestQuit();
    t.engine.requestQuit();
    EXPECT_TRUE(t.engine.quitRequested());
    // No frame runs after the requests, so the notice is delivered inside requestQuit itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.quitRequested"}));
}

TEST(Notice, SceneUnloadingComesBeforeTheSceneGoesAndReachesSurvivors) {
    std::vector<std::string> journal;  // outlives the engine's teardown
    TestEngine t;
    t.engine.setBuildList({
        {"One",
         [&](Engine& e) { e.createObject("inOne").addComponent<Listener>(&journal, "inOne"); }},
        {"Two", [](Engine&) {}},
    });
    t.engine.loadSceneNow("One");  // nothing was loaded before: no notice
    GameObject& keeper = t.engine.createObject("keeper");
    keeper.addComponent<Listener>(&journal, "keeper");
    t.engine.keepAcrossScenes(keeper);
    t.frames(1);
    EXPECT_TRUE(journal.empty());
    t.engine.loadScene("Two");
    t.frames(1);
    // Both hooks run before anything is destroyed, and the keeper has no destroy entry because it
    // outlives the switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"inOne.sceneUnloading", "keeper.sceneUnloading",
                                                 "inOne.destroy"}));
    EXPECT_EQ(t.engine.activeScene(), "Two");
}
