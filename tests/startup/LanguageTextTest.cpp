/*
 * Runs the same checks on two components that show one of several wordings in a text widget. The
 * stored "language" number picks the wording and is read when the component becomes enabled, so
 * the tests change the number, switch the object or the component off and on, and then look at the
 * text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Text.h"
#include "startup/languagecontrol.h"
#include "startup/showlanguage.h"
#include "tests/platform/TestEngine.h"

namespace {

using parkline::LanguageText;
using platform::GameObject;
using platform::Text;

// A label with its wordings, woken up as a scene builder's objects are:
// once the whole object is set up.
template <class T>
struct LanguageCase {
    testing_support::TestEngine t;
    GameObject* o = nullptr;
    Text* own = nullptr;
    // Held through the shared base type, so one helper can set up either kind.
    LanguageText* lang = nullptr;
    explicit LanguageCase(bool otherTarget = false) {
        t.engine.construct([&] {
            o = &t.engine.createObject("label");
            own = &o->addComponent<Text>();
            // Marks a widget that was never written to; the test with another target relies on it.
            own->text = "unset";
            lang = &o->addComponent<T>();
            lang->languagetext = {"Play", "Jouer", "Spielen"};
            if (otherTarget) lang->setText(t.engine.createObject("other").addComponent<Text>());
        });
    }
    // Finds the second label by name, so it may be used only when the case was built with
    // `otherTarget`.
    Text& other() { return *t.engine.findAny("other")->getComponent<Text>(); }
};

template <class T>
class LanguageTexts : public ::testing::Test {};
using Kinds = ::testing::Types<parkline::languagecontrol, parkline::showlanguage>;
TYPED_TEST_SUITE(LanguageTexts, Kinds);

// Nothing is stored under "language" here, and the missing number counts as 0.
TYPED_TEST(LanguageTexts, FindsItsOwnWidgetAndShowsTheFirstWordingOnAFreshInstall) {
    LanguageCase<TypeParam> c;
    c.t.frames(1);
    EXPECT_EQ(c.own->text, "Play");
}

TYPED_TEST(LanguageTexts, EnablingAgainReadsTheStoredIndexAgain) {
    LanguageCase<TypeParam> c;
    c.t.frames(1);
    c.t.prefs.setInt("language", 2);
    EXPECT_EQ(c.own->text, "Play");  // nothing changes while it stays enabled
    c.o->setActive(false);
    c.o->setActive(true);
    EXPECT_EQ(c.own->text, "Spielen");
    c.t.prefs.setInt("language", 1);
    c.lang->setEnabled(false);
    c.lang->setEnabled(true);
    EXPECT_EQ(c.own->text, "Jouer");
}

TYPED_TEST(LanguageTexts, ConfiguredWidgetWinsAndOutOfRangeShowsTheNearest) {
    LanguageCase<TypeParam> c(/*otherTarget=*/true);
    // Three wordings give the indexes 0 to 2, so 7 is pulled down to 2 and, further on, -3 up to
    // 0.
    c.t.prefs.setInt("language", 7);
    c.o->setActive(false);
    c.o->setActive(true);
    EXPECT_EQ(c.other().text, "Spielen");
    EXPECT_EQ(c.own->text, "unset");
    c.t.prefs.setInt("language", -3);
    c.o->setActive(false);
    c.o->setActive(true);
    EXPECT_EQ(c.other().text, "Play");
}

}  // namespace
