#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "startup/MusicScript.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::MusicScript;
using platform::AudioSource;
using platform::Engine;
using platform::GameObject;

// Every scene carries its own music object (with a child, to see that a
// later copy goes whole); "bare" has one without a source.
void musicScene(Engine& e, bool withSource) {
    GameObject& o = e.createObject("MusicScript");
    e.createObject("speaker", &o);
    if (withSource) {
        auto& s = o.addComponent<AudioSource>();
        s.clip = "music";
        s.volume = 0.5f;
    }
    o.addComponent<MusicScript>();
}

struct MusicRun {
    testing_support::TestEngine t;
    MusicRun() {
        t.engine.setBuildList({
            {"menu", [](Engine& e) { musicScene(e, true); }},
            {"level", [](Engine& e) { musicScene(e, true); }},
            {"quiet", [](Engine& e) { e.createObject("quiet"); }},
            {"bare", [](Engine& e) { musicScene(e, false); }},
        });
    }
    void load(const char* scene) {
        t.engine.loadScene(scene);
        t.frames(2);
    }
    int count(const char* name) const {
        int n = 0;
        t.engine.forEachObject([&](GameObject& o) { n += !o.destroyed() && o.name() == name; });
        return n;
    }
};

TEST(MusicScript, FirstObjectSurvivesEveryLoadAndLaterCopiesGoWhole) {
    MusicRun r;
    r.t.engine.loadSceneNow("menu");
    r.t.frames(1);
    MusicScript* first = MusicScript::Instance();
    ASSERT_NE(first, nullptr);
    AudioSource* src = first->source();
    EXPECT_TRUE(src->playing());
    EXPECT_TRUE(src->loop);
    for (const char* scene : {"level", "menu", "quiet", "level"}) {
        SCOPED_TRACE(scene);
        r.load(scene);
        EXPECT_EQ(MusicScript::Instance(), first);
        EXPECT_EQ(r.count("MusicScript"), 1);
        EXPECT_EQ(r.count("speaker"), 1);  // the copies' children went with them
    }
    EXPECT_EQ(src->playCount(), 1u);  // never restarted
    EXPECT_TRUE(src->playing());
}

TEST(MusicScript, StoredSettingMutesInEveryScene) {
    MusicRun r;
    r.t.prefs.setInt("music", 1);
    r.t.engine.loadSceneNow("menu");
    r.t.frames(1);
    AudioSource* src = MusicScript::Instance()->source();
    EXPECT_FLOAT_EQ(src->volume, 0.0f);
    r.t.prefs.setInt("music", 0);  // switched on elsewhere, then a scene with no controller
    r.load("quiet");
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    src->volume = 0.3f;  // a scene's controller picked its own volume: kept while on
    r.load("level");
    EXPECT_FLOAT_EQ(src->volume, 0.3f);
    r.t.prefs.setInt("music", 1);
    r.load("quiet");
    EXPECT_FLOAT_EQ(src->volume, 0.0f);
}

TEST(MusicScript, WithoutSourceOnlyTheMusicDoesNothing) {
    MusicRun r;
    r.t.prefs.setInt("music", 1);
    r.t.engine.loadSceneNow("bare");
    r.t.frames(1);
    MusicScript* m = MusicScript::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->source(), nullptr);
    m->applyStoredSetting();
    r.load("menu");  // the copy with a source gives way to the first one
    EXPECT_EQ(MusicScript::Instance(), m);
    EXPECT_EQ(r.count("MusicScript"), 1);
    EXPECT_EQ(r.t.engine.activeScene(), "menu");
}

TEST(MusicScript, AskingFindsAMusicObjectThatNeverWokeAndKeepsIt) {
    MusicRun r;
    r.t.engine.loadSceneNow("quiet");
    GameObject& hidden = r.t.engine.createObject("MusicScript");
    hidden.setActive(false);  // never woken, so it claimed nothing
    hidden.addComponent<MusicScript>();
    r.t.frames(1);
    EXPECT_EQ(MusicScript::Instance(), nullptr);
    MusicScript* m = MusicScript::Instance(r.t.engine);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(&m->object(), &hidden);
    r.load("quiet");
    EXPECT_EQ(MusicScript::Instance(r.t.engine), m);
    EXPECT_FALSE(hidden.destroyed());
}

}  // namespace
